#pragma once

#include <QPointer>
#include <QWidget>

class QTimer;

namespace orvanta {

// A plain hint that appears near a control after the pointer rests on it
// for half a second, or at once when the control gets keyboard focus, and
// goes when the pointer leaves, the control is pressed or loses focus. The
// text also becomes the control's accessible description.
class HoverHint : public QWidget {
    Q_OBJECT

public:
    // Attaches a hint to target (replacing an earlier one) and gives it.
    static HoverHint* attach(QWidget* target, const QString& text);

    QString text() const { return _text; }
    void setText(const QString& text);
    bool isShowing() const { return isVisible(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HoverHint(QWidget* target, const QString& text);
    void _showNow();

    QPointer<QWidget> _target;
    QString _text;
    QTimer* _delay;
};

} // namespace orvanta
