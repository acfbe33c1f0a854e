/*
 * Writes a CPD year to an A4 PDF by way of HTML. write() opens the target, has recordHtml() turn
 * the year, summary and profile into one HTML string, loads that into a QTextDocument and prints
 * it to a PDF writer on the file. Free text passes through escaped() on its way into the HTML, so
 * what a user typed can't be read as markup. The file at the path is replaced only by the commit
 * at the very end.
 */
#include "ui/log/cpd_record_pdf.h"

#include "core/data/profile.h"
#include "core/domain/cpd.h"
#include "ui/log/log_text.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace orvanta::cpdpdf {

namespace {

// Escapes first and adds the break tags afterwards; the other way round the tags would be escaped
// too and show up as text. Line breaks need this step because HTML would otherwise fold them into
// spaces.
QString escaped(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return html;
}

QString escaped(std::string_view utf8) {
    return escaped(logpage::text(utf8));
}

// Escapes both cells itself, so callers pass plain text. Text that is already escaped would show
// its entities on the page.
QString row(const QString& name, const QString& value) {
    return QStringLiteral("<tr><td style=\"padding-right: 24px;\">") + escaped(name) +
           QStringLiteral("</td><td>") + escaped(value) + QStringLiteral("</td></tr>");
}

// Holds only the opening tag, as kSection does for its heading. Whoever uses either one has to add
// the closing tag.
const QString kParagraph = QStringLiteral("<p style=\"margin-top: 2px; margin-bottom: 2px;\">");
const QString kSection =
    QStringLiteral("<h2 style=\"font-size: 13pt; margin-top: 20px; margin-bottom: 6px;\">");

// Builds the document from top to bottom: heading, summary table, warnings if there are any,
// activities, footnote. It only reads its arguments and returns the string, and does no file work.
QString recordHtml(const CpdYear& year, const CpdYearSummary& summary, const Profile& profile) {
    const CpdRules& rules = summary.rules;
    QString html =
        // Qt's rich text takes margins in pixels and reads inline styles
        // most reliably.
        QStringLiteral("<html><body>");

    html += QStringLiteral("<h1 style=\"font-size: 20pt; margin-bottom: 6px;\">CPD record</h1>");
    html +=
        QStringLiteral("<p style=\"color: #444444; margin-top: 0px; margin-bottom: 4px;\">Name: ") +
        escaped(profile.name) + QStringLiteral("<br/>Grade: ") +
        escaped(std::string(label(profile.grade))) + QStringLiteral("<br/>CPD year: ") +
        escaped(year.label()) + QStringLiteral("<br/>Submission deadline: ") +
        escaped(logpage::fmtDate(year.deadline)) + QStringLiteral("</p>");

    html += kSection + QStringLiteral("Summary</h2><table cellspacing=\"0\" cellpadding=\"3\">");
    html += row(QStringLiteral("Counted hours"),
                logpage::hours(summary.countedHours()) + QStringLiteral(" of ") +
                    logpage::hours(rules.annualHours) + QStringLiteral(" hrs (logged ") +
                    logpage::hours(summary.loggedHours()) + QStringLiteral(")"));
    for (const auto& [id, tally] : summary.tallies) {
        // Caps the counted hours at the type's maximum for display, while the logged hours stay
        // whole. With 12 counted and logged against a maximum of 10, the row reads 10 of 10 with
        // 12 logged.
        const double counted = std::min(tally.counted, tally.type.maxHours);
        html += row(logpage::text(tally.type.label),
                    logpage::hours(counted) + QStringLiteral(" / ") +
                        logpage::hours(tally.type.maxHours) + QStringLiteral(" max (logged ") +
                        logpage::hours(tally.logged) + QStringLiteral(")"));
    }
    html += row(QStringLiteral("Status"), summary.complete()
                                              ? QStringLiteral("Complete")
                                              : QStringLiteral("Not complete: ") +
                                                    logpage::hours(summary.hoursRemaining()) +
                                                    QStringLiteral(" hrs to go"));
    html += QStringLiteral("</table>");

    const std::vector<std::string> warnings = summary.warnings();
    if (!warnings.empty()) {
        html += kSection + QStringLiteral("Warnings</h2>");
        for (const std::string& warning : warnings) {
            html += kParagraph + escaped(warning) + QStringLiteral("</p>");
        }
    }

    html += kSection + QStringLiteral("Activities (") +
            QString::number(static_cast<qsizetype>(summary.entries.size())) +
            QStringLiteral(")</h2>");
    // The heading above is written even for an empty year, with a count of 0, and this line then
    // stands in for the list. The loop below simply doesn't run.
    if (summary.entries.empty()) {
        html += kParagraph + QStringLiteral("No activities logged in this year.</p>");
    }
    // Oldest first, as the record is read and as the text export lists them.
    for (auto it = summary.entries.rbegin(); it != summary.entries.rend(); ++it) {
        // Walking backwards gives oldest first only because the summary holds its entries newest
        // first. If that order changed, the record would come out reversed.
        const CpdEntry& entry = *it;
        html += QStringLiteral(
                    "<p style=\"margin-top: 16px; margin-bottom: 2px; font-weight: bold;\">") +
                escaped(entry.title) + QStringLiteral("</p>");
        html +=
            QStringLiteral("<p style=\"color: #444444; margin-top: 2px; margin-bottom: 2px;\">") +
            escaped(logpage::fmtDate(entry.date)) + QStringLiteral(" · ") +
            escaped(rules.type(entry.type).label) + QStringLiteral(" · ") +
            escaped(logpage::hours(entry.hours)) + QStringLiteral(" hrs</p>");
        html += kParagraph + QStringLiteral("Reflection: ") + escaped(entry.reflection) +
                QStringLiteral("</p>");
        // An entry without evidence says "none", so the gap is stated in the record and not left
        // as an empty line.
        html += kParagraph + QStringLiteral("Evidence: ") +
                (cpd::hasEvidence(entry) ? escaped(entry.evidence) : QStringLiteral("none")) +
                QStringLiteral("</p>");
    }

    html += QStringLiteral("<p style=\"margin-top: 24px; font-size: 8pt; color: #555555;\">") +
            escaped(logpage::rulesFootnote(rules)) + QStringLiteral("</p>");
    html += QStringLiteral("</body></html>");
    return html;
}

} // namespace

// Has the same wording as the title that write() gives the PDF, with the extension added.
QString defaultFileName(const CpdYear& year) {
    return QStringLiteral("CPD record ") + logpage::text(year.label()) + QStringLiteral(".pdf");
}

// Returns an empty string on success and otherwise a message fit to show the user. The same
// message serves for a failed open and a failed commit.
QString write(const QString& path, const CpdYear& year, const CpdYearSummary& summary,
              const Profile& profile) {
    const QString failed =
        QStringLiteral("The PDF couldn't be saved there, so nothing was written.");
    // QSaveFile writes to a temporary file and puts it in place on commit. A file already at the
    // path therefore survives if anything fails before then.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return failed;
    }
    {
        // The writer lives in its own block so that it is gone before commit() closes the device
        // it writes to.
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("CPD record ") + logpage::text(year.label()));
        writer.setCreator(QStringLiteral("Orvanta"));
        // Page margins are zero because QTextDocument::print adds its own of 2 cm when the
        // document has no page size set. Margins here would come on top of those.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));

        QTextDocument document;
        QFont font(QStringLiteral("Roboto"));
        font.setPointSizeF(10.0);
        document.setDefaultFont(font);
        // A long link or word breaks anywhere rather than running off the page.
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
        document.setHtml(recordHtml(year, summary, profile));
        // Any letter spacing turns ligatures off, so "fi" and "fl" stay two
        // letters that a reader's search and copy find as typed.
        QTextCursor all(&document);
        all.select(QTextCursor::Document);
        QTextCharFormat spaced;
        // Makes the 0.1 below an added distance. Under percentage spacing it would be a share of
        // the normal width and would squeeze the letters together.
        spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        spaced.setFontLetterSpacing(0.1);
        // Has to follow setHtml(), which replaces the whole content. Merging changes the spacing
        // alone and keeps the sizes, weights and colours that came from the HTML.
        all.mergeCharFormat(spaced);
        document.print(&writer);
    }
    if (!file.commit()) {
        return failed;
    }
    return {};
}

} // namespace orvanta::cpdpdf
