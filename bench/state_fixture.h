#pragma once

#include "core/data/user_state.h"

namespace orvanta::bench {

// A learner after years of use: `cards` cards with matching ratings (one per
// eight questions), hundreds of CPD entries with real-length reflections,
// hundreds of results and a year of study days. Deterministic for a given size.
UserState realisticState(int cards);

} // namespace orvanta::bench
