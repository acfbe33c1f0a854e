#pragma once

#include "ui/components/button.h"
#include "ui/components/overlay.h"
#include "ui/theme/icons.h"

class QHBoxLayout;
class QVBoxLayout;

namespace orvanta {

class IconView;
class Label;

// A centred dialog over a scrim: optional icon, headline, body text, any
// extra content and a row of actions at the end. Each action closes it with
// its result; Escape and the scrim close it with kDismissed. Listen to
// finished(result); open() returns at once.
class Dialog : public Overlay {
    Q_OBJECT

public:
    Dialog(QWidget* host, const QString& headline, const QString& body = {});

    void setIcon(Icon icon);
    // Extra content between the body and the actions.
    QVBoxLayout* contentLayout() const { return _content; }
    Button* addAction(const QString& text, int result, Button::Kind kind = Button::Kind::text);
    // An action that destroys something (delete, sign out and wipe): drawn in
    // the error colour so it never reads as the safe choice.
    Button* addDestructiveAction(const QString& text, int result,
                                 Button::Kind kind = Button::Kind::text);

protected:
    QRect panelGeometry() const override;

private:
    IconView* _icon;
    Label* _headline;
    Label* _body;
    QVBoxLayout* _content;
    QHBoxLayout* _actions;
};

} // namespace orvanta
