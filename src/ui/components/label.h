#pragma once

#include "ui/theme/theme.h"

#include <QLabel>

namespace orvanta {

// Plain text in one of the type styles and a colour role, following theme
// changes. Never interprets markup: learner and content text shows as typed.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text = {}, TypeStyle style = TypeStyle::bodyMedium,
                   QColor ColorRoles::*role = &ColorRoles::onSurface, QWidget* parent = nullptr);

    void setTypeStyle(TypeStyle style);
    void setColorRole(QColor ColorRoles::*role);
    // A fixed colour instead of a role (the meaning colours: gold, green).
    void setFixedColor(const QColor& color);
    // Bolder than the style's own weight (titles that must stand out).
    void setWeight(QFont::Weight weight);

private:
    void _restyle();

    TypeStyle _style;
    QColor ColorRoles::*_role;
    QColor _fixed;
    std::optional<QFont::Weight> _weight;
};

// A label that wraps its text onto as many lines as the width needs.
Label* wrappedLabel(const QString& text, TypeStyle style = TypeStyle::bodyMedium,
                    QColor ColorRoles::*role = &ColorRoles::onSurface);

} // namespace orvanta
