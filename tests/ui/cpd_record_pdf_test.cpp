#include "ui/log/cpd_record_pdf.h"

#include "app/state/app_controller.h"
#include "support/app/qt_wait.h"
#include "support/ui/log_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/theme_pins.h"
#include "ui/components/button.h"
#include "ui/components/snackbar.h"
#include "ui/log/log_screen.h"
#include "ui/log/log_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;
using test::at;

QString normalised(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// The text a PDF reader finds in the file, or none without pdftotext.
std::optional<QString> extractedText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(tool,
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Each page ends with its number, which may fall inside a paragraph that
    // runs on to the next page.
    text.replace(QRegularExpression(QStringLiteral("\\n\\s*\\d+\\s*\\f")), QStringLiteral("\n\f"));
    return text;
}

// Forty activities with long reflections of several paragraphs, a long link
// as evidence on some: many pages.
UserState busyYear() {
    UserState state;
    state.profile.name = "Ada Lovelace";
    state.profile.grade = MembershipGrade::member;
    state.profile.renewalMonth = 1;
    state.profile.onboarded = true;
    for (int i = 0; i < 40; ++i) {
        CpdEntry entry;
        entry.id = "e" + std::to_string(i);
        entry.title = "Activity " + std::to_string(i) + ": workshop on customer insight";
        entry.type = i % 3 == 0 ? "informal" : "formal";
        entry.hours = 0.25 + 0.75 * (i % 5);
        entry.date = at(2026, 1 + i % 2, 1 + i % 27, 9, 0);
        std::string reflection;
        for (int p = 0; p < 6; ++p) {
            reflection += "Paragraph " + std::to_string(p) + " of entry " + std::to_string(i) +
                          ": I learned how segmentation choices change the media plan and why "
                          "the brief must name one measurable outcome before any channel work "
                          "starts.";
            reflection += p == 5 ? "" : "\n";
        }
        entry.reflection = reflection;
        entry.evidence = i % 4 == 0 ? "" : "https://example.org/certificates/" + entry.id;
        state.cpd.push_back(entry);
    }
    return state;
}

TEST(CpdRecordPdf, HoldsEveryActivityWholeAcrossPages) {
    test::LogRig rig(nullptr, test::ControllerHarness::defaultStart(), {}, busyYear());
    AppController& controller = rig.controller();
    const CpdYear year = controller.currentCpdYear();
    const CpdYearSummary summary = controller.cpdSummary(year);
    ASSERT_EQ(summary.entries.size(), 40u);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("record.pdf"));
    ASSERT_EQ(cpdpdf::write(pdf, year, summary, controller.state().profile), QString());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    // Nothing but the record is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("record.pdf")}));

    const std::optional<QString> text = extractedText(pdf);
    if (!text) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF's text is not checked";
    }
    EXPECT_GT(text->count(QLatin1Char('\f')), 5) << "expected the record to run over many pages";
    const QString all = normalised(*text);
    EXPECT_THAT(all.toStdString(), testing::HasSubstr("CPD record"));
    EXPECT_THAT(all.toStdString(), testing::HasSubstr("Ada Lovelace"));
    EXPECT_THAT(all.toStdString(), testing::HasSubstr("Member"));
    EXPECT_THAT(all.toStdString(), testing::HasSubstr(year.label()));
    EXPECT_THAT(all.toStdString(), testing::HasSubstr("31 Jan 2027"));
    for (const std::string& warning : summary.warnings()) {
        EXPECT_THAT(all.toStdString(), testing::HasSubstr(warning));
    }
    EXPECT_THAT(
        all.toStdString(),
        testing::HasSubstr(normalised(logpage::rulesFootnote(controller.rules())).toStdString()));
    for (const CpdEntry& entry : summary.entries) {
        SCOPED_TRACE(entry.id);
        EXPECT_THAT(all.toStdString(), testing::HasSubstr(entry.title));
        EXPECT_THAT(all.toStdString(),
                    testing::HasSubstr(logpage::fmtDate(entry.date).toStdString() + " · " +
                                       controller.rules().type(entry.type).label + " · " +
                                       logpage::hours(entry.hours).toStdString() + " hrs"));
        EXPECT_THAT(all.toStdString(),
                    testing::HasSubstr(normalised(logpage::text(entry.reflection)).toStdString()));
        if (!entry.evidence.empty()) {
            EXPECT_THAT(all.toStdString(), testing::HasSubstr(entry.evidence));
        }
    }
}

TEST(CpdRecordPdf, FailureSaysSoAndLeavesNothingBehind) {
    test::LogRig rig(nullptr, test::ControllerHarness::defaultStart(), {}, busyYear());
    AppController& controller = rig.controller();
    const CpdYear year = controller.currentCpdYear();
    QTemporaryDir folder;
    // A file stands where the folder should be.
    QFile blocker(folder.filePath(QStringLiteral("not a folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString pdf = folder.filePath(QStringLiteral("not a folder/record.pdf"));
    const QString problem =
        cpdpdf::write(pdf, year, controller.cpdSummary(year), controller.state().profile);
    EXPECT_EQ(problem, QStringLiteral("The PDF couldn't be saved there, so nothing was written."));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("not a folder")}));
}

TEST(CpdRecordPdf, ReplacesAnEarlierRecordWhole) {
    test::LogRig rig(nullptr, test::ControllerHarness::defaultStart(), {}, busyYear());
    AppController& controller = rig.controller();
    const CpdYear year = controller.currentCpdYear();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("record.pdf"));
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an older record");
    earlier.close();
    ASSERT_EQ(cpdpdf::write(pdf, year, controller.cpdSummary(year), controller.state().profile),
              QString());
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("record.pdf")}));
}

TEST(CpdRecordPdf, NamesTheFileAfterTheYear) {
    const CpdYear year = CpdYear::containing(at(2026, 3, 2, 9, 0), 1);
    EXPECT_EQ(cpdpdf::defaultFileName(year),
              QString::fromUtf8("CPD record Jan 2026 – Dec 2026.pdf"));
}

// "Save as PDF…" asks where without a nested event loop, offering the year's
// name in the documents folder, and writes the record once a file is chosen.
TEST(CpdRecordPdf, SaveAsPdfAsksWhereAndWrites) {
    test::ThemePins pins;
    test::LogRig rig(nullptr, test::ControllerHarness::defaultStart(), {}, busyYear());
    rig.stack().show();
    auto* log = new LogScreen(rig.context());
    rig.stack().push(log);
    QApplication::processEvents();
    ASSERT_TRUE(test::child<Button>(log, "savePdf")->isEnabled());
    test::child<Button>(log, "savePdf")->click();
    auto* dialog = test::childOrNone<QFileDialog>(log->window(), "pdfSaveDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    const QStringList offered = dialog->selectedFiles();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(QFileInfo(offered[0]).fileName(),
              QString::fromUtf8("CPD record Jan 2026 – Dec 2026.pdf"));

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("mine.pdf"));
    Q_EMIT dialog->fileSelected(pdf);
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(Snackbar::of(log)->currentText(), QStringLiteral("CPD record saved as mine.pdf."));
    dialog->close();
}

} // namespace
