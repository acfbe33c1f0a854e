#pragma once

#include <QAbstractAnimation>

namespace orvanta {

// A damped spring with mass, stiffness and damping coefficient, solved in
// closed form: exact at any elapsed time, independent of the frame rate
// (fixed-step integration drifts or blows up for stiff springs).
struct Spring {
    double mass = 1.0;
    double stiffness = 700.0;
    double damping = 2.0 * 0.9 * 26.457513110645905; // ratio 0.9 at stiffness 700

    static Spring withRatio(double stiffness, double dampingRatio);
    double dampingRatio() const;

    struct State {
        double displacement = 0.0; // from the rest point
        double velocity = 0.0;
    };
    // Where a spring released at displacement x0 with velocity v0 is after t seconds.
    State at(double x0, double v0, double seconds) const;
};

// Runs a value from a start to a target on a spring, with a start velocity
// (a fling). Ends exactly on the target once the motion is within the
// tolerances.
class SpringAnimation : public QAbstractAnimation {
    Q_OBJECT

public:
    explicit SpringAnimation(QObject* parent = nullptr);

    void setSpring(const Spring& spring) { _spring = spring; }
    // Sets where the next run starts, where it rests and its start velocity
    // (units per second).
    void setRun(double from, double to, double velocity);
    void setTolerance(double displacement, double velocity);

    double value() const { return _value; }
    double velocity() const { return _velocity; }
    double target() const { return _to; }

    int duration() const override { return -1; }

Q_SIGNALS:
    void valueChanged(double value);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    Spring _spring;
    double _from = 0.0;
    double _to = 0.0;
    double _startVelocity = 0.0;
    double _value = 0.0;
    double _velocity = 0.0;
    double _displacementTolerance = 1e-3;
    double _velocityTolerance = 1e-3;
};

} // namespace orvanta
