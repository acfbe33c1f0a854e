#pragma once

// Marks where a value passes from one thread to another through one of Qt's
// queues (a posted call, a thread pool's queue, a future). ThreadSanitizer only
// sees the locks of code built with it; Debian's Qt is not, so without these
// marks every such hand-over looks like a race. `handOver` on the sending side,
// after the value is complete, pairs with `takeOver` on the receiving side for
// the same token. Both do nothing outside a ThreadSanitizer build.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define ORVANTA_THREAD_SANITIZER 1
#endif

namespace orvanta::thread {

inline void handOver([[maybe_unused]] const void* token) {
#ifdef ORVANTA_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(token)); // NOLINT(cppcoreguidelines-pro-type-const-cast)
#endif
}

inline void takeOver([[maybe_unused]] const void* token) {
#ifdef ORVANTA_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(token)); // NOLINT(cppcoreguidelines-pro-type-const-cast)
#endif
}

} // namespace orvanta::thread
