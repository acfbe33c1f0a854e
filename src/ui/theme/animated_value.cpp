#include "ui/theme/animated_value.h"

#include <QVariantAnimation>
#include <QWidget>

namespace orvanta {

AnimatedValue::AnimatedValue(QWidget* owner, double value, int durationMs, theme::Easing easing)
    : QObject(owner)
    , _owner(owner)
    , _value(value)
    , _target(value)
    , _duration(durationMs) {
    _animation = new QVariantAnimation(this);
    _animation->setEasingCurve(theme::easingCurve(easing));
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& shown) { _show(shown.toDouble()); });
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        _show(_target);
        Q_EMIT finished();
    });
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        if (Theme::instance().reducedMotion() && isRunning()) {
            finish();
        }
    });
}

bool AnimatedValue::isRunning() const {
    return _animation->state() == QAbstractAnimation::Running;
}

void AnimatedValue::setTarget(double target, Animate animate) {
    _target = target;
    const int duration = Theme::instance().duration(_duration);
    if (animate == Animate::no || duration <= 0 || _value == target) {
        const bool wasRunning = isRunning();
        _animation->stop();
        _show(target);
        if (wasRunning) {
            Q_EMIT finished();
        }
        return;
    }
    _animation->stop();
    _animation->setDuration(duration);
    _animation->setStartValue(_value);
    _animation->setEndValue(target);
    _animation->start();
}

void AnimatedValue::finish() {
    if (!isRunning()) {
        _show(_target);
        return;
    }
    _animation->stop();
    _show(_target);
    Q_EMIT finished();
}

void AnimatedValue::_show(double value) {
    if (_value == value) {
        return;
    }
    _value = value;
    if (_owner) {
        _owner->update();
    }
    Q_EMIT valueChanged(value);
}

} // namespace orvanta
