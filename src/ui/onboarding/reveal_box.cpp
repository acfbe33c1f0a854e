/*
 * Turns one shared entrance value into this box's own fade and slide. setEntrance rescales the
 * value to the box's part of the entrance, eases it, then sets the layout's offset and an opacity
 * effect from the result.
 */
#include "ui/onboarding/reveal_box.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

// Lays its items out a given distance below their place.
class OffsetLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;

    int offset = 0;

    void setGeometry(const QRect& rect) override {
        QVBoxLayout::setGeometry(rect.translated(0, offset));
    }
};

} // namespace

RevealBox::RevealBox(QWidget* content, double from, QWidget* parent)
    : QWidget(parent)
    , _content(content)
    , _from(from)
    , _layout(new OffsetLayout(this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addWidget(content);
    // Since _revealed starts at -1, this first call passes the equality check and applies the
    // hidden state.
    setEntrance(0.0);
}

void RevealBox::setEntrance(double entrance) {
    // A late start gets a shorter span, so from = 0.8 takes 0.2 and still ends at 1.
    const double span = std::min(kSpan, 1.0 - _from);
    const double local = std::clamp((entrance - _from) / span, 0.0, 1.0);
    const double revealed = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(local);
    if (revealed == _revealed) {
        return;
    }
    _revealed = revealed;
    auto* layout = static_cast<OffsetLayout*>(_layout);
    layout->offset = qRound((1.0 - revealed) * height() / 4.0);
    layout->setGeometry(rect());
    // Fully shown, the element is drawn directly again, as crisp as any other.
    if (revealed >= 1.0) {
        // Qt deletes the effect here; a later lower value creates a new one.
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(revealed);
}

} // namespace orvanta
