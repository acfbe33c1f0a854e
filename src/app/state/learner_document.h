#pragma once

#include "core/data/user_state.h"
#include "core/data/user_state_text.h"

#include <cstdint>
#include <memory>

namespace orvanta {

// The learner's state document as the sync engine reads and replaces it. The
// engine never edits the live state: it takes a snapshot, merges, and swaps in
// a state built whole.
class LearnerDocument {
public:
    virtual ~LearnerDocument() = default;

    // The state as it is now: as cheap as the snapshot a save takes, unaffected
    // by later changes, and safe to encode on another thread.
    virtual std::shared_ptr<const UserStateSnapshot> snapshot() const = 0;
    // Makes a fully built state the live state: the pages redraw and it is
    // saved, but the sync engine is not told (it made the state).
    virtual void replace(UserState state) = 0;
    // The same for a state built off the event loop together with its snapshot
    // (which saving it takes): gives back the state it replaced, so that the
    // caller can dispose of it off the event loop too. The snapshot is taken by
    // value because an override keeps it until the save has been written.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): see above
    virtual UserState swapIn(UserState state, std::shared_ptr<const UserStateSnapshot> taken) {
        (void)taken;
        replace(std::move(state));
        return UserState{};
    }
    // Goes up with every change of the live state, replacements included: work
    // done on a snapshot is still current while the count is unchanged.
    std::uint64_t changeCount() const { return _changes; }

protected:
    LearnerDocument() = default;
    LearnerDocument(const LearnerDocument&) = default;
    LearnerDocument& operator=(const LearnerDocument&) = default;

    // Every change of the live state calls this.
    void noteChange() { ++_changes; }

private:
    std::uint64_t _changes = 0;
};

} // namespace orvanta
