#include "ui/theme/spring.h"

#include <cmath>

namespace orvanta {

Spring Spring::withRatio(double stiffness, double dampingRatio) {
    return {1.0, stiffness, 2.0 * dampingRatio * std::sqrt(stiffness)};
}

double Spring::dampingRatio() const {
    return damping / (2.0 * std::sqrt(stiffness * mass));
}

Spring::State Spring::at(double x0, double v0, double t) const {
    const double w0 = std::sqrt(stiffness / mass);
    const double zeta = dampingRatio();
    if (std::abs(zeta - 1.0) < 1e-9) {
        const double e = std::exp(-w0 * t);
        const double b = v0 + w0 * x0;
        return {e * (x0 + b * t), e * (b - w0 * (x0 + b * t))};
    }
    if (zeta < 1.0) {
        const double wd = w0 * std::sqrt(1.0 - zeta * zeta);
        const double a = x0;
        const double b = (v0 + zeta * w0 * x0) / wd;
        const double e = std::exp(-zeta * w0 * t);
        const double c = std::cos(wd * t);
        const double s = std::sin(wd * t);
        const double x = e * (a * c + b * s);
        const double v = -zeta * w0 * x + e * (-a * wd * s + b * wd * c);
        return {x, v};
    }
    const double root = std::sqrt(zeta * zeta - 1.0);
    const double r1 = -w0 * (zeta - root);
    const double r2 = -w0 * (zeta + root);
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    return {c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t),
            c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t)};
}

SpringAnimation::SpringAnimation(QObject* parent)
    : QAbstractAnimation(parent) {}

void SpringAnimation::setRun(double from, double to, double velocity) {
    _from = from;
    _to = to;
    _startVelocity = velocity;
    _value = from;
    _velocity = velocity;
}

void SpringAnimation::setTolerance(double displacement, double velocity) {
    _displacementTolerance = displacement;
    _velocityTolerance = velocity;
}

void SpringAnimation::updateCurrentTime(int currentTime) {
    const Spring::State state = _spring.at(_from - _to, _startVelocity, currentTime / 1000.0);
    const bool settled = std::abs(state.displacement) < _displacementTolerance &&
                         std::abs(state.velocity) < _velocityTolerance;
    _value = settled ? _to : _to + state.displacement;
    _velocity = settled ? 0.0 : state.velocity;
    Q_EMIT valueChanged(_value);
    if (settled) {
        stop();
    }
}

} // namespace orvanta
