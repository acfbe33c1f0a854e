#pragma once

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>

namespace orvanta {

class IconView;
class Label;
class StateLayer;

// A list row: an optional leading icon, a title with wrapped supporting text
// beneath it, and an optional trailing icon ("Name" with its edit pencil,
// "Reset all data"). A clickable tile takes focus and Space or Enter click it;
// a plain one is only text. The accessible name is the title, the
// description the supporting text.
class ListTile : public QAbstractButton {
    Q_OBJECT

public:
    explicit ListTile(const QString& title, const QString& subtitle = {},
                      QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QString subtitle() const;
    void setSubtitle(const QString& subtitle);
    // A fixed colour for the leading icon (the red bin); an invalid colour
    // uses onSurfaceVariant.
    void setLeadingIcon(Icon icon, const QColor& color = {});
    void setTrailingIcon(Icon icon);
    void setClickable(bool clickable);
    bool isClickable() const { return _clickable; }

    Label* titleLabel() const { return _title; }
    Label* subtitleLabel() const { return _subtitle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Label* _title;
    Label* _subtitle;
    IconView* _leading;
    IconView* _trailing;
    StateLayer* _state;
    bool _clickable = true;
};

} // namespace orvanta
