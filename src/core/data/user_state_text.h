#pragma once

#include "core/data/user_state.h"

#include <string>
#include <vector>

namespace orvanta {

// A copy of a state taken now to be encoded later, possibly on another thread,
// so that later changes to the state do not reach the text. Taking it costs a
// fraction of encoding: the cards, most of a large document, are copied as a
// plain list instead of as the indexed map.
class UserStateSnapshot {
public:
    explicit UserStateSnapshot(const UserState& state);

    // Exactly what state.toJsonText() gave when the snapshot was taken.
    std::string toJsonText() const;

private:
    // Everything but the cards.
    UserState _rest;
    std::vector<CardState> _cards;
};

} // namespace orvanta
