#pragma once

#include <functional>

namespace orvanta {

// A page that must ask before the window closes while it is on top, because
// closing would lose something (an exam in progress loses its answers). The
// window asks the page on top when it is about to close.
class CloseGuard {
public:
    virtual ~CloseGuard() = default;

    // True when the window may close now. Otherwise the page asks the learner
    // and the window stays open; if they still want to go, the page calls
    // `close`, which closes the window again (and then this returns true).
    virtual bool mayClose(std::function<void()> close) = 0;
};

} // namespace orvanta
