// Renders the CPD log pages with the shipped CPD rules, light and dark, wide and
// narrow, to PNG files for people to look at, and page 1 of a sample record PDF.
// Runs only when ORVANTA_SHOTS_DIR names a folder; it then installs the app's
// style and palette for the rest of the run.
#include "ui/log/cpd_record_pdf.h"
#include "ui/log/entry_editor.h"
#include "ui/log/log_screen.h"

#include "app/state/app_controller.h"
#include "support/ui/log_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/theme_pins.h"

#include "shots.h"
#include "ui/components/button.h"
#include "ui/components/check_box.h"
#include "ui/components/page_body.h"
#include "ui/components/segmented_button.h"
#include "ui/components/text_area.h"
#include "ui/components/text_field.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace orvanta {
namespace {

using test::LogRig;

// Stands in wherever a scene needs a full reflection: it is the default for entry() and the text
// typed in the editor-confirm scene.
const std::string kReflection =
    "Learned how to set up a simple attribution model and where last-click reporting misleads. "
    "How I will apply it: rebuild our monthly dashboard around assisted conversions.";

// Leaving off the last two arguments gives a full reflection and no evidence. To give evidence, a
// caller has to pass the reflection as well, as the entries with certificates do.
CpdEntry entry(std::string id, std::string title, std::string type, double hours, DateTime date,
               std::string reflection = kReflection, std::string evidence = {}) {
    CpdEntry made;
    made.id = std::move(id);
    made.title = std::move(title);
    made.type = std::move(type);
    made.hours = hours;
    made.date = date;
    made.reflection = std::move(reflection);
    made.evidence = std::move(evidence);
    return made;
}

// The common base of the states below: an onboarded member with a name, a renewal month and no
// entries. Used as it is, it gives the empty log.
UserState learner() {
    UserState state;
    state.profile.name = "Priya Shah";
    state.profile.grade = MembershipGrade::member;
    state.profile.renewalMonth = 1;
    state.profile.onboarded = true;
    return state;
}

// A year under way: an evidence gap, hours over a cap, a short reflection and
// study time to log.
UserState inProgress() {
    UserState state = learner();
    // 11800 seconds, or 3 hours 16 minutes 40 seconds, so the time is not a whole number of hours.
    state.unloggedStudySeconds = 3 * 3600 + 1000;
    // The hours add up to 19.5, of which 10 are informal. Only "a" has evidence, and only "d"
    // replaces the full reflection with a short one. The editor scenes take entries by position, 0
    // and 1, so reordering this list can change what they show.
    state.cpd = {
        entry("a", "CIM webinar on AI in B2B marketing", "formal", 1.5,
              test::at(2026, 1, 14, 18, 0), kReflection, "Certificate of attendance, CPD folder"),
        entry("b", "Pricing strategy short course", "formal", 6, test::at(2026, 2, 3, 9, 0)),
        entry("c", "Reading: Building Strong Brands", "informal", 10, test::at(2026, 2, 10, 20, 0)),
        entry("d", "Mentored a new marketing executive", "professional", 2,
              test::at(2026, 2, 20, 12, 0), "Helped with a brief."),
    };
    return state;
}

UserState completeYear() {
    UserState state = learner();
    // 36 hours over three types, each entry with the full reflection.
    state.cpd = {
        entry("a", "CIM Level 6 module: Digital strategy", "formal", 20,
              test::at(2026, 1, 20, 9, 0), kReflection, "Module certificate"),
        entry("b", "Led the spring product launch", "onTheJob", 12, test::at(2026, 2, 10, 9, 0)),
        entry("c", "Podcasts on brand building", "informal", 4, test::at(2026, 2, 25, 9, 0)),
    };
    return state;
}

// An earlier year left incomplete, its deadline gone.
UserState pastYear() {
    UserState state = learner();
    // Both dates fall in 2025, unlike the early 2026 entries of the other states, and the hours
    // come to only 10.
    state.cpd = {
        entry("a", "Customer journey mapping workshop", "formal", 7, test::at(2025, 5, 14, 9, 0),
              kReflection, "Workshop certificate"),
        entry("b", "Judged regional marketing awards", "professional", 3,
              test::at(2025, 10, 2, 9, 0), kReflection, "Judging invitation e-mail"),
    };
    return state;
}

// Works on a bare page stack with the log page on it, not on the app's main window. Scenes get the
// rig, the stack and the log page, and may open an editor from there.
class LogShots : public shots::ShotTest {
protected:
    using Stage = std::function<void(LogRig&, PageStack&, LogScreen&)>;

    void shoot(const char* name, const UserState& state, const Stage& stage) {
        shots::forEach([&](const shots::Shot& shot) {
            // Every shot starts from the given state again, so an entry saved or changed by a
            // scene does not reach the next size or theme.
            LogRig rig(test::shippedRules(), test::ControllerHarness::defaultStart(),
                       test::shippedContent(), state);
            PageStack& stack = rig.stack();
            stack.resize(shot.size);
            stack.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));
            auto* log = new LogScreen(rig.context());
            stack.push(log);
            // Lets the pushed page settle before the scene looks up widgets in it or scrolls it.
            QApplication::processEvents();
            stage(rig, stack, *log);
            // Long enough for a scroll bar that appears to settle the layout.
            QTest::qWait(250);
            save(test::paintedImage(stack), QString::fromLatin1(name), shot);
        });
    }
};

void scrollToEnd(PageBody* body) {
    // The maximum is right only after the layout has caught up. Without this, text or messages
    // added just before would not be counted, and the page would stop short of its end.
    QApplication::processEvents();
    body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
}

// Takes the log once for each state, with a second picture of the year in progress scrolled to its
// end, since one window may not hold the whole page.
TEST_F(LogShots, SavesTheLogPages) {
    const auto nothing = [](LogRig&, PageStack&, LogScreen&) {};
    shoot("log-empty", learner(), nothing);
    shoot("log-progress", inProgress(), nothing);
    shoot("log-progress-end", inProgress(), [](LogRig&, PageStack&, LogScreen& log) {
        scrollToEnd(test::child<PageBody>(&log, "logBody"));
    });
    shoot("log-complete", completeYear(), nothing);
    // The log is moved off the year it opens on, because these entries belong to an earlier one.
    shoot("log-past", pastYear(), [](LogRig&, PageStack&, LogScreen& log) { log.showYear(1); });
}

// An empty second argument to openEntryEditor starts a new entry, while passing an entry edits
// that one. Most scenes then fill in fields by name and call save() to show how the editor
// answers.
TEST_F(LogShots, SavesTheEntryEditor) {
    shoot("editor-new", learner(), [](LogRig& rig, PageStack&, LogScreen&) {
        openEntryEditor(rig.context(), std::nullopt, std::nullopt);
    });
    // Goes through the log page's own button, and so needs the state that holds unlogged study
    // time.
    shoot("editor-draft", inProgress(), [](LogRig&, PageStack&, LogScreen& log) {
        test::child<Button>(&log, "draftEntry")->click();
    });
    shoot("editor-edit", inProgress(), [](LogRig& rig, PageStack&, LogScreen&) {
        EntryEditor* editor =
            openEntryEditor(rig.context(), rig.controller().state().cpd[0], std::nullopt);
        // The line break makes the field show more than one line. Scrolling comes after the text
        // is set, so that any growth of the field is included.
        test::child<OutlinedTextArea>(editor, "applyField")
            ->setText(
                QStringLiteral("Share the model with the sales team and agree which touchpoints we "
                               "credit.\nReview it again after the first quarter."));
        scrollToEnd(test::child<PageBody>(editor, "editorBody"));
    });
    shoot("editor-errors", learner(), [](LogRig& rig, PageStack&, LogScreen&) {
        EntryEditor* editor = openEntryEditor(rig.context(), std::nullopt, std::nullopt);
        // Three characters, but only two without the trailing space. With the brief text below,
        // both fields are poorly filled when save() is called.
        test::child<OutlinedTextField>(editor, "titleField")->setText(QStringLiteral("ab "));
        test::child<OutlinedTextArea>(editor, "learnedField")->setText(QStringLiteral("Too short"));
        editor->save();
    });
    shoot("editor-short-reflection", learner(), [](LogRig& rig, PageStack&, LogScreen&) {
        EntryEditor* editor = openEntryEditor(rig.context(), std::nullopt, std::nullopt);
        test::child<OutlinedTextField>(editor, "titleField")
            ->setText(QStringLiteral("Webinar on pricing"));
        // The title is a proper one this time, so the reflection of 26 characters is what this
        // scene is about.
        test::child<OutlinedTextArea>(editor, "learnedField")
            ->setText(QStringLiteral("How to anchor prices well."));
        editor->save();
        scrollToEnd(test::child<PageBody>(editor, "editorBody"));
    });
    shoot("editor-confirm", learner(), [](LogRig& rig, PageStack&, LogScreen&) {
        EntryEditor* editor = openEntryEditor(rig.context(), std::nullopt, std::nullopt);
        test::child<OutlinedTextField>(editor, "titleField")
            ->setText(QStringLiteral("Webinar on pricing"));
        // Same title as in the scene before, now with the full reflection, so the two pictures
        // differ only in what the reflection brings about.
        test::child<OutlinedTextArea>(editor, "learnedField")
            ->setText(QString::fromStdString(kReflection));
        editor->save();
        // The editor is used again after save(), so this scene relies on save() leaving it open.
        scrollToEnd(test::child<PageBody>(editor, "editorBody"));
    });
    shoot("editor-date", learner(), [](LogRig& rig, PageStack&, LogScreen&) {
        openEntryEditor(rig.context(), std::nullopt, std::nullopt)->openDatePicker();
        // Gives the date picker time to finish opening. With the wait in shoot(), about 750 ms
        // pass before the picture is taken.
        QTest::qWait(500);
    });
    shoot("editor-delete", inProgress(), [](LogRig& rig, PageStack&, LogScreen&) {
        // Stops at the question: nothing here answers it, so the picture shows the editor while it
        // waits.
        openEntryEditor(rig.context(), rig.controller().state().cpd[1], std::nullopt)->askDelete();
        QTest::qWait(500);
    });
}

// Does not go through shoot(): a document has no theme or window size, so one rig is enough.
TEST_F(LogShots, SavesPageOneOfTheRecordPdf) {
    // The tool is looked for before anything is written, so a machine without it skips the test
    // and leaves no record.pdf behind.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        GTEST_SKIP() << "pdftoppm (poppler-utils) is needed to render the PDF";
    }
    LogRig rig(test::shippedRules(), test::ControllerHarness::defaultStart(), {}, inProgress());
    AppController& controller = rig.controller();
    const CpdYear year = controller.currentCpdYear();
    const QString pdf = _folder + QStringLiteral("/record.pdf");
    // write() returns its error as text, and an empty string means success. Comparing with an
    // empty string makes a failure print that text and stops before the missing PDF is rendered.
    ASSERT_EQ(cpdpdf::write(pdf, year, controller.cpdSummary(year), controller.state().profile),
              QString());
    for (int page : {1, 2}) {
        // The same number as first and last page limits each run to one page, and -singlefile
        // keeps pdftoppm from adding a page number of its own, so page 1 becomes record-page1.png.
        // execute() waits for each run to end.
        const QString prefix = _folder + QStringLiteral("/record-page") + QString::number(page);
        QProcess::execute(pdftoppm,
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                           QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                           QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    }
}

} // namespace
} // namespace orvanta
