#pragma once

#include <string>

namespace orvanta {

struct CpdYear;
struct CpdYearSummary;
struct Profile;

namespace cpd {

// The plain-text CPD record of one year, for pasting into CIM's own platform:
// four header lines (year, name and grade, hours, submission deadline) and an
// empty line, then each of the year's entries oldest first with its reflection,
// its evidence when it has any, and an empty line. Every line ends in "\n".
std::string exportText(const CpdYear& year, const CpdYearSummary& summary, const Profile& profile);

} // namespace cpd
} // namespace orvanta
