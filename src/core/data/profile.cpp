#include "core/data/profile.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {

std::string_view name(MembershipGrade grade) {
    return kMembershipGradeNames[static_cast<std::size_t>(grade)];
}

std::string_view label(MembershipGrade grade) {
    switch (grade) {
    case MembershipGrade::none:
        return "Not a CIM member yet";
    case MembershipGrade::affiliate:
        return "Affiliate / Student";
    case MembershipGrade::associate:
        return "Associate (ACIM)";
    case MembershipGrade::member:
        return "Member (MCIM)";
    case MembershipGrade::fellow:
        return "Fellow (FCIM)";
    }
    return "";
}

Json Profile::toJson() const {
    Json json = Json::object();
    json["name"] = name;
    json["grade"] = orvanta::name(grade);
    json["since"] = jsonwrite::dateTime(memberSince);
    json["years"] = yearsExperience;
    json["renewal"] = renewalMonth;
    json["l7"] = hasLevel7;
    json["passed"] = assessmentPassed;
    json["chartered"] = charteredConfirmed;
    json["onboarded"] = onboarded;
    json["tracks"] = jsonwrite::texts(studyTracks);
    return json;
}

Profile Profile::fromJson(const JsonObjectReader& object) {
    Profile profile;
    profile.name = object.text("name");
    profile.grade = object.enumeration<MembershipGrade>("grade", kMembershipGradeNames);
    profile.memberSince = object.optionalDateTime("since");
    profile.yearsExperience = object.integer("years");
    profile.renewalMonth = object.integer("renewal");
    profile.hasLevel7 = object.boolean("l7");
    profile.assessmentPassed = object.boolean("passed");
    profile.charteredConfirmed = object.boolean("chartered");
    profile.onboarded = object.boolean("onboarded");
    if (const auto tracks = object.optionalArray("tracks")) {
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            profile.studyTracks.insert(tracks->text(i));
        }
    }
    return profile;
}

} // namespace orvanta
