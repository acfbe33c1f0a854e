#pragma once

#include "ui/theme/theme.h"

#include <QObject>
#include <QPointer>

class QVariantAnimation;
class QWidget;

namespace orvanta {

enum class Animate { no, yes };

// One animated number of a widget (a handle position, a fill, an opacity).
// Setting a target animates to it over the given duration and curve, or jumps
// there when asked not to animate or while reduced motion is on; turning
// reduced motion on finishes a running animation at once. The owner is
// repainted on every step.
class AnimatedValue : public QObject {
    Q_OBJECT

public:
    AnimatedValue(QWidget* owner, double value, int durationMs, theme::Easing easing);

    double value() const { return _value; }
    double target() const { return _target; }
    bool isRunning() const;

    void setTarget(double target, Animate animate);
    void setDuration(int durationMs) { _duration = durationMs; }
    // Jumps to the target.
    void finish();

Q_SIGNALS:
    void valueChanged(double value);
    void finished();

private:
    void _show(double value);

    QPointer<QWidget> _owner;
    QVariantAnimation* _animation = nullptr;
    double _value = 0.0;
    double _target = 0.0;
    int _duration = 0;
};

} // namespace orvanta
