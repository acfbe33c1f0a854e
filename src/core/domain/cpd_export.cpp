#include "core/domain/cpd_export.h"

#include "core/data/profile.h"
#include "core/domain/cpd.h"

namespace orvanta::cpd {
namespace {

// Day/month/year without leading zeros: "3/3/2026".
std::string dayMonthYear(const DateTime& t) {
    const Date date = t.date();
    return std::to_string(date.day) + "/" + std::to_string(date.month) + "/" +
           std::to_string(date.year);
}

} // namespace

std::string exportText(const CpdYear& year, const CpdYearSummary& summary, const Profile& profile) {
    std::string text;
    const auto line = [&text](const std::string& content) {
        text += content;
        text += '\n';
    };

    line("CPD record: " + year.label());
    line("Name: " + profile.name + "   Grade: " + std::string(label(profile.grade)));
    line("Counted hours: " + _fmt(summary.countedHours()) + " of " +
         _fmt(summary.rules.annualHours) + "   (logged " + _fmt(summary.loggedHours()) + ")");
    line("Submission deadline: " + dayMonthYear(year.deadline));
    line("");

    // The summary lists entries newest first; the record reads oldest first.
    for (auto entry = summary.entries.rbegin(); entry != summary.entries.rend(); ++entry) {
        line(dayMonthYear(entry->date) + " | " + summary.rules.type(entry->type).label + " | " +
             _fmt(entry->hours) + " hrs | " + entry->title);
        line("Reflection: " + entry->reflection);
        if (hasEvidence(*entry)) {
            line("Evidence: " + entry->evidence);
        }
        line("");
    }
    return text;
}

} // namespace orvanta::cpd
