#pragma once

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>

namespace orvanta {

class StateLayer;

// A pill button in one of the four emphasis levels, with an optional leading
// icon. Space, Enter and Return press it.
class Button : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind {
        filled,   // the one main action of a page or dialog
        tonal,    // a secondary action that still needs weight
        outlined, // an alternative action
        text,     // the least emphasis: "Back", "Try again", dialog actions
    };

    explicit Button(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return _kind; }
    void setKind(Kind kind);
    void setIcon(Icon icon);
    Icon icon() const { return _icon; }
    // Content colour of an outlined or text button instead of primary (a
    // snack-bar action in inversePrimary, a destructive action in error).
    void setContentRole(QColor ColorRoles::*role);
    // A destructive action: a filled button fills with the error colour, any
    // other kind draws its content in it.
    void setDestructive(bool destructive);
    bool isDestructive() const { return _destructive; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind _kind;
    Icon _icon;
    QColor ColorRoles::*_contentRole = nullptr;
    bool _destructive = false;
    StateLayer* _state;
};

} // namespace orvanta
