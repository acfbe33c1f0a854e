#pragma once

#include <QString>

namespace orvanta {

struct CpdYear;
struct CpdYearSummary;
struct Profile;

// The CPD record of one year as an A4 PDF with selectable text: a title block
// (the learner's name and grade, the year and its deadline), a summary table
// (counted hours against the annual hours, each type's counted hours against
// its cap, complete or not), every activity with its full reflection and
// evidence, the warnings and the note about the rules.
namespace cpdpdf {

// "CPD record Jan 2026 – Dec 2026.pdf".
QString defaultFileName(const CpdYear& year);

// Writes the record to path through a temporary file beside it, replacing
// any file there only once the whole PDF is written. Returns an empty text on
// success, else one sentence for the learner; a failure leaves nothing
// half-written behind.
QString write(const QString& path, const CpdYear& year, const CpdYearSummary& summary,
              const Profile& profile);

} // namespace cpdpdf
} // namespace orvanta
