#pragma once

#include <optional>

class QMouseEvent;

namespace orvanta {

// Tells a fresh press from the second press of a double-click whose first
// click brought the widget up: a learner who double-clicks "Next question"
// must not answer the new question with the second press, and one who
// double-clicks "Finish" must not dismiss the reward before seeing it.
//
// The application's latest mouse release is followed from the first arm on;
// a press within the platform's double-click interval of the release seen at
// arming is an echo.
class PressGuard {
public:
    // Call when the widget appears.
    void arm();
    bool isEcho(const QMouseEvent& press) const;

private:
    std::optional<unsigned long long> _release;
};

} // namespace orvanta
