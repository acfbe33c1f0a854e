#pragma once

#include "core/data/content_pack.h"
#include "core/data/user_state.h"

#include <string>
#include <vector>

namespace orvanta::bench {

// The sizes measured: a fresh learner, then 1,000, 5,000 and 20,000 cards.
inline const std::vector<int> kStateSizes{0, 1000, 5000, 20000};

// A learner who has just finished onboarding: a profile and nothing else.
UserState freshState();

// A learner after years of use: `cards` cards (none gives freshState()), with
// matching skill ratings, 300 CPD entries with real-length reflections, 300
// results, a year of study days, badges and case scores. Cards take the ids of
// the content's questions first (so answering a real question updates an
// existing card), then made-up ids beyond them. Deterministic for a given size
// and content.
UserState realisticState(int cards, const ContentPack& content);

// Two divergent copies of `base` as two devices would make them: each answered
// some of the same and some different questions, logged its own CPD entries and
// results, and studied on its own days.
struct Divergent {
    UserState base;
    UserState local;
    UserState remote;
};
Divergent divergentStates(int cards, const ContentPack& content);

} // namespace orvanta::bench
