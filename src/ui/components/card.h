#pragma once

#include "ui/theme/theme.h"

#include <QWidget>

class QVBoxLayout;

namespace orvanta {

class StateLayer;

// A rounded container for a group of content, optionally clickable (then it
// takes focus and Space or Enter clicks it). Its layout has 16 px padding;
// like every control it keeps room around its shape for a shadow or focus
// ring, so its visible edge is inset by theme::kFocusMargin.
class Card : public QWidget {
    Q_OBJECT

public:
    enum class Kind {
        filled,   // on surfaceContainerHighest, no shadow
        elevated, // on surfaceContainerLow with a soft shadow
        outlined, // on surface with a thin outline
    };

    explicit Card(Kind kind = Kind::outlined, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return _layout; }
    Kind kind() const { return _kind; }
    void setKind(Kind kind);
    // A container colour instead of the kind's (the save-problem banner's
    // error container); an invalid colour goes back to the kind's.
    void setContainerRole(QColor ColorRoles::*role);
    // A translucent colour laid over the container (a realm's colour at 8%,
    // the green of a right answer at 12%); an invalid colour removes it.
    void setTint(const QColor& tint);
    QColor tint() const { return _tint; }
    void setClickable(bool clickable);
    bool isClickable() const { return _clickable; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind _kind;
    QColor ColorRoles::*_containerRole = nullptr;
    QColor _tint;
    bool _clickable = false;
    QVBoxLayout* _layout;
    StateLayer* _state;
};

} // namespace orvanta
