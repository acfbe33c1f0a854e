#pragma once

#include "core/domain/eligibility.h"

#include <cstddef>
#include <vector>

namespace orvanta {

class ContentPack;
class DateTime;
struct CpdRules;
struct UserState;

namespace learner {

// The learner's standing against the Chartered Marketer requirements.
Eligibility eligibility(const UserState& state, const CpdRules& rules, const DateTime& now);
// The quest's chapters. The last asks for readiness in every capability area:
// tracks are optional study and do not hold it back.
std::vector<Chapter> chapters(const UserState& state, const ContentPack& content,
                              const CpdRules& rules, const DateTime& now);

} // namespace learner
} // namespace orvanta
