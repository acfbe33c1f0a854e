#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"
#include "core/data/ordered_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

class JsonObjectReader;

// CIM membership grade, in rank order.
enum class MembershipGrade { none, affiliate, associate, member, fellow };

inline constexpr std::array<std::string_view, 5> kMembershipGradeNames{
    "none", "affiliate", "associate", "member", "fellow"};

std::string_view name(MembershipGrade grade);
// The text shown wherever a grade is displayed.
std::string_view label(MembershipGrade grade);

// Who the learner is.
struct Profile {
    std::string name;
    MembershipGrade grade = MembershipGrade::none;
    // The first day of the renewal month in the year of joining.
    std::optional<DateTime> memberSince;
    std::int64_t yearsExperience = 3;
    // 1 to 12; CPD years start in this month.
    std::int64_t renewalMonth = 1;
    bool hasLevel7 = false;
    bool assessmentPassed = false;
    bool charteredConfirmed = false;
    bool onboarded = false;
    // Ids of the track realms the learner studies.
    OrderedSet studyTracks;

    friend bool operator==(const Profile&, const Profile&) = default;

    Json toJson() const;
    static Profile fromJson(const JsonObjectReader& object);
};

} // namespace orvanta
