/*
 * Drives the CPD log page and its entry editor the way a learner would: widgets are looked up by
 * object name, filled or clicked, and the outcome is read back from the widgets, the rig's rewards
 * and the controller's state. A test usually calls open() with a prepared UserState, which builds
 * a rig, pushes the log page and lets it lay out. Editors are then pushed on top of that page,
 * either by a click or straight through openEntryEditor. Saving or deleting goes through the
 * controller, and the log page underneath is expected to follow. The clock is injected, so
 * deadlines, default dates and year borders have fixed expected values.
 */
#include "ui/log/entry_editor.h"
#include "ui/log/log_screen.h"
#include "ui/log/log_text.h"

#include "app/state/app_controller.h"
#include "core/data/unicode_text.h"
#include "support/app/qt_wait.h"
#include "support/core/content_builder.h"
#include "support/ui/log_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/theme_pins.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/check_box.h"
#include "ui/components/dialog.h"
#include "ui/components/dropdown.h"
#include "ui/components/floating_button.h"
#include "ui/components/label.h"
#include "ui/components/progress_ring.h"
#include "ui/components/section_title.h"
#include "ui/components/snackbar.h"
#include "ui/components/text_area.h"
#include "ui/components/text_field.h"
#include "ui/components/top_bar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;
using test::at;
using test::LogRig;

// 70 characters: with a title and the confirmation this saves under the
// small scheme (50 characters minimum).
const std::string kReflection =
    "Learned to plan a webinar funnel and how to measure attendance quality.";

// The study-time prompt, none while it is hidden.
Card* studyCard(const LogScreen* log) {
    auto* card = test::child<Card>(log, "studyCard");
    // Visibility is asked relative to the log page, so the answer does not depend on whether the
    // page itself is on screen, for instance when an editor covers it.
    return card->isVisibleTo(log) ? card : nullptr;
}

// The texts of the warnings shown, in order.
QStringList warningTexts(const LogScreen* log) {
    QStringList texts;
    for (const Label* text : test::children<Label>(log, "warningText")) {
        texts << text->text();
    }
    return texts;
}

// The defaults describe an entry that lacks nothing: it has evidence and a reflection above the
// minimum. A test that wants a flagged or uncounted entry overrides just the field it is about.
CpdEntry entry(std::string id, std::string type, double hours, DateTime date,
               std::string evidence = "certificate", std::string reflection = kReflection) {
    CpdEntry made;
    made.id = std::move(id);
    // Reads made.id rather than the parameter, which has already been moved from. An id of "a"
    // gives the title "Activity a", which later tests rely on.
    made.title = "Activity " + made.id;
    made.type = std::move(type);
    made.hours = hours;
    made.date = date;
    made.reflection = std::move(reflection);
    made.evidence = std::move(evidence);
    return made;
}

// Renewal month 1 makes a CPD year equal a calendar year, so the year of an entry can be read off
// its date. Tests that name deadlines or year labels depend on this.
UserState stateWith(std::vector<CpdEntry> entries, std::int64_t unloggedSeconds = 0) {
    UserState state;
    state.profile.name = "Ada";
    state.profile.renewalMonth = 1;
    state.profile.onboarded = true;
    state.cpd = std::move(entries);
    state.unloggedStudySeconds = unloggedSeconds;
    return state;
}

// An empty string stands both for a page without a snackbar and for one that shows nothing at the
// moment, so a test can expect "no message" without telling the two apart.
QString snackbarText(QWidget* page) {
    Snackbar* bar = Snackbar::of(page);
    return bar != nullptr ? bar->currentText() : QString();
}

// The log page on the stack of a rig: renewal month 1, Monday 2 March 2026.
class LogPages : public testing::Test {
protected:
    // May be called several times in one test, as the loops do. Each call replaces the whole rig,
    // so page and editor pointers from before the call must not be used afterwards; log is set
    // again here.
    void open(UserState state, DateTime now = test::ControllerHarness::defaultStart()) {
        rig = std::make_unique<LogRig>(nullptr, now, ContentPack{}, std::move(state));
        rig->stack().show();
        log = new LogScreen(rig->context());
        rig->stack().push(log);
        // Lets pending layout and show events run before a test looks at sizes or visibility.
        QApplication::processEvents();
    }

    // Looked up anew on each call, because every opening creates another page. Tests check for
    // null after a click to prove that the editor really opened.
    EntryEditor* editor() const { return rig->top<EntryEditor>(); }

    // A new entry that passes every check.
    EntryEditor* filledEditor() {
        // The second argument is the entry to edit and the third the hours of a draft; with
        // neither, the editor starts blank. The title gets spaces around it on purpose, so that
        // saving has something to trim.
        EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
        test::child<OutlinedTextField>(page, "titleField")
            ->setText(QStringLiteral("  Webinar on pricing  "));
        test::child<OutlinedTextArea>(page, "learnedField")->setText(logpage::text(kReflection));
        test::child<CheckBox>(page, "confirmBox")->setChecked(true);
        return page;
    }

    // Declared before the rig and therefore destroyed after it, so the pins are still there while
    // the rig's widgets are torn down.
    test::ThemePins pins;
    std::unique_ptr<LogRig> rig;
    // Set by open() alone. Tests that build a rig themselves leave it null and have no log page on
    // their stack.
    LogScreen* log = nullptr;
};

// Study time is offered in whole quarter hours, rounded down; the card shows
// it in the one-decimal hours format and drafts exactly the quarter hours.
TEST_F(LogPages, StudyTimeIsOfferedInQuarterHoursRoundedDown) {
    // 1000 s holds one whole quarter of 900 s, so 0.25 hours is drafted though the card shows
    // "0.3". 4499 s is one second short of five quarters and gives 1 hour. 899 s holds no quarter,
    // so there is no card at all.
    for (const auto& [seconds, shown] : {std::pair<std::int64_t, const char*>{1000, "0.3"},
                                         {899, nullptr},
                                         {0, nullptr},
                                         {5400, "1.5"},
                                         {4499, "1"}}) {
        SCOPED_TRACE(seconds);
        open(stateWith({}, seconds));
        if (shown == nullptr) {
            EXPECT_EQ(studyCard(log), nullptr);
            continue;
        }
        ASSERT_NE(studyCard(log), nullptr);
        EXPECT_EQ(test::text(log, "studyLine"),
                  QString(QStringLiteral("You've studied about ") + QLatin1String(shown) +
                          QStringLiteral(" hrs in Orvanta")));
        test::child<Button>(log, "draftEntry")->click();
        ASSERT_NE(editor(), nullptr);
        // The division is done on integers first, which drops the unfinished quarter: 5400 / 900 =
        // 6, and 6 / 4.0 = 1.5. Dividing as doubles would keep the remainder and fail for 1000 and
        // 4499.
        EXPECT_EQ(editor()->hours(), static_cast<double>(seconds / 900) / 4.0);
        EXPECT_EQ(editor()->typeId(), "informal");
        EXPECT_EQ(test::child<OutlinedTextField>(editor(), "titleField")->text(),
                  QStringLiteral("Orvanta study: lessons and practice questions"));
    }
}

// Unlogged study time carries no year of its own, so the card must go when an earlier year is
// shown, or the time would seem to belong there.
TEST_F(LogPages, StudyTimeBelongsToThisYearOnly) {
    open(stateWith({}, 7200));
    ASSERT_NE(studyCard(log), nullptr);
    // The argument counts years back from the current one: 0 is 2026 here, 1 is 2025 and 2 is
    // 2024.
    log->showYear(1);
    EXPECT_EQ(studyCard(log), nullptr);
    log->showYear(2);
    EXPECT_EQ(studyCard(log), nullptr);
    // Coming back to the current year must bring the card back, which shows that browsing hides
    // the offer without using up the study time.
    log->showYear(0);
    EXPECT_NE(studyCard(log), nullptr);
}

// The year before ends on 31 Dec 2025 and its deadline is 31 Jan 2026
// 23:59:59: a day later the line still counts down with 0 days, after that it
// says the deadline passed.
TEST_F(LogPages, StatusLineTellsCountdownFromDeadlinePassed) {
    // Three counted hours out of 35 leave the 32 in the expected lines for 2025. The current year
    // has no entries, so its line asks for the full 35.
    const std::vector<CpdEntry> lastYear{entry("a", "formal", 3, at(2025, 6, 1, 9, 0))};
    struct Case {
        DateTime now;
        int year;
        const char* status;
    };
    for (const Case& c : {
             // The days are whole days, cut towards zero. On 1 Feb at 23:59 the deadline is 23 h
             // 59 min and 1 s past, still 0 days. On 2 Feb at 00:00 it is one day and one second
             // past, and the text changes. On 30 Jan at noon, 1 day and almost 12 hours remain,
             // shown as 1.
             Case{at(2026, 2, 1, 10, 0), 1, "32 hrs to go · submit by 31 Jan 2026 (0 days)"},
             Case{at(2026, 2, 1, 23, 59), 1, "32 hrs to go · submit by 31 Jan 2026 (0 days)"},
             Case{at(2026, 2, 2, 0, 0), 1, "Deadline passed on 31 Jan 2026."},
             Case{at(2026, 3, 2, 9, 0), 1, "Deadline passed on 31 Jan 2026."},
             Case{at(2026, 1, 31, 12, 0), 1, "32 hrs to go · submit by 31 Jan 2026 (0 days)"},
             Case{at(2026, 1, 30, 12, 0), 1, "32 hrs to go · submit by 31 Jan 2026 (1 days)"},
             Case{at(2026, 3, 2, 9, 0), 0, "35 hrs to go · submit by 31 Jan 2027 (335 days)"},
         }) {
        SCOPED_TRACE(c.status);
        // A fresh rig per case, because the time is handed over when the rig is built.
        open(stateWith(lastYear), c.now);
        log->showYear(c.year);
        EXPECT_EQ(test::text(log, "yearStatus"), QString::fromUtf8(c.status));
    }
}

// Thirty reading hours count without evidence, and five training hours just fill their cap of 5,
// so 30 + 5 meets the target of 35 exactly. The ring must then read 1.0 and no warning may be
// left.
TEST_F(LogPages, CompleteYearIsGreenAndSaysSo) {
    // Reading counts up to 35 hours under the small scheme.
    open(stateWith({entry("a", "informal", 30, at(2026, 1, 5, 9, 0), ""),
                    entry("b", "formal", 5, at(2026, 2, 5, 9, 0))}));
    EXPECT_EQ(test::text(log, "yearStatus"),
              QStringLiteral("Year complete. Submit it to CIM by 31 Jan 2027."));
    EXPECT_EQ(test::child<ProgressRing>(log, "yearRing")->color(), QColor(theme::kGreen));
    EXPECT_EQ(test::child<ProgressRing>(log, "yearRing")->value(), 1.0);
    EXPECT_EQ(test::text(log, "ringHours"), QStringLiteral("35"));
    EXPECT_EQ(test::text(log, "yearLabel"), QString::fromUtf8("Jan 2026 – Dec 2026"));
    EXPECT_TRUE(warningTexts(log).isEmpty());
}

// Caps, warnings and tiles of a year: evidence missing keeps hours out, a cap
// holds the counted hours, short reflections are named.
TEST_F(LogPages, YearShowsCapsWarningsAndWhatEachEntryLacks) {
    // Entry "b" has evidence made of spaces only, which must be treated as none. Entry "c" has a
    // reflection of ten characters, which is too short, but its type needs no evidence.
    open(stateWith({entry("a", "formal", 4, at(2026, 1, 5, 9, 0)),
                    entry("b", "formal", 3, at(2026, 1, 6, 9, 0), "  "),
                    entry("c", "informal", 2, at(2026, 2, 7, 9, 0), "", "Too short.")}));
    ASSERT_EQ(test::children<CapRow>(log, "capRow").size(), 2u);
    EXPECT_EQ(test::text(test::children<CapRow>(log, "capRow")[0], "capLabel"),
              QStringLiteral("Training"));
    // Training was logged for 4 + 3 hours, yet the row shows 4: the three hours without evidence
    // are left out before the cap of 5 is applied.
    EXPECT_EQ(test::text(test::children<CapRow>(log, "capRow")[0], "capAmount"),
              QStringLiteral("4 / 5 max"));
    // The bar is the counted share of the cap, 4 / 5 = 0.8.
    EXPECT_DOUBLE_EQ(test::child<Bar>(test::children<CapRow>(log, "capRow")[0], "capBar")->value(),
                     0.8);
    EXPECT_EQ(test::child<Bar>(test::children<CapRow>(log, "capRow")[0], "capBar")->color(),
              logpage::typeColor("formal"));
    // The two hours of "c" count in full. A short reflection leads to a warning and a flag on the
    // tile but takes no hours away, unlike evidence that is required and absent.
    EXPECT_EQ(test::text(test::children<CapRow>(log, "capRow")[1], "capAmount"),
              QStringLiteral("2 / 35 max"));
    EXPECT_EQ(test::child<ProgressRing>(log, "yearRing")->color(), QColor(theme::kGold));
    // Compared as a whole list, so the order is part of the check: evidence first, then
    // reflections. The first warning sums hours while the second counts entries.
    EXPECT_EQ(warningTexts(log),
              QStringList({QStringLiteral("3 hrs of training need evidence before they count."),
                           QStringLiteral("1 entry needs a fuller reflection (at least 50 "
                                          "characters).")}));

    const std::vector<EntryTile*> tiles = test::children<EntryTile>(log, "entryTile");
    // Asserted before the indexing below, which would otherwise read past the end of the vector.
    ASSERT_EQ(tiles.size(), 3u);
    // Newest first.
    EXPECT_EQ(tiles[0]->entryId(), "c");
    EXPECT_EQ(test::text(tiles[0], "entryDetail"),
              QStringLiteral("Reading · 7 Feb 2026 · reflection too short"));
    EXPECT_TRUE(tiles[0]->flagged());
    EXPECT_EQ(test::text(tiles[1], "entryDetail"),
              QStringLiteral("Training · 6 Jan 2026 · needs evidence"));
    EXPECT_TRUE(tiles[1]->flagged());
    EXPECT_EQ(test::text(tiles[2], "entryDetail"), QStringLiteral("Training · 5 Jan 2026"));
    EXPECT_FALSE(tiles[2]->flagged());
    EXPECT_EQ(tiles[2]->hoursText(), QStringLiteral("4"));

    EXPECT_EQ(test::child<Label>(log, "rulesFootnote")->text(),
              QStringLiteral("Rules last checked March 2026 against https://example.org/cpd. "
                             "Orvanta helps you prepare your record; CIM's own CPD platform is "
                             "the official one."));
}

// A type id the rules do not have is shown, counted and capped as the first
// type, and its badge falls back to grey.
TEST_F(LogPages, UnknownTypeShowsAsFirstTypeWithGreyBadge) {
    open(stateWith({entry("a", "webinar", 2, at(2026, 1, 5, 9, 0))}));
    const std::vector<EntryTile*> tiles = test::children<EntryTile>(log, "entryTile");
    ASSERT_EQ(tiles.size(), 1u);
    // The badge colour comes from the stored id, while the label and the cap come from the type
    // the rules fall back to. That is why one tile can be grey and still say "Training".
    EXPECT_EQ(tiles[0]->badgeColor(), QColor(0x7F8C8D));
    EXPECT_EQ(test::text(tiles[0], "entryDetail"), QStringLiteral("Training · 5 Jan 2026"));
    EXPECT_EQ(test::text(test::children<CapRow>(log, "capRow")[0], "capAmount"),
              QStringLiteral("2 / 5 max"));

    QTest::mouseClick(tiles[0], Qt::LeftButton);
    ASSERT_NE(editor(), nullptr);
    // The dropdown can only show types the rules have, so it points at the first one. Picking that
    // index for display must not be taken as a choice by the learner.
    EXPECT_EQ(test::child<Dropdown>(editor(), "typeChoice")->currentIndex(), 0);
    // Saving untouched keeps the id as it was stored.
    editor()->save();
    // If saving wrote back whatever the dropdown shows, the stored "webinar" would silently turn
    // into "formal" here.
    EXPECT_EQ(rig->controller().state().cpd.at(0).type, "webinar");
}

// Needs no fixture, since the colour depends on the id alone. It covers ids that the rules used by
// the page tests do not offer.
TEST(LogColours, KnownTypesHaveTheirOwnColourAndOthersAreGrey) {
    EXPECT_EQ(logpage::typeColor("formal"), QColor(0x3A86FF));
    EXPECT_EQ(logpage::typeColor("onTheJob"), QColor(0x2E9E5B));
    EXPECT_EQ(logpage::typeColor("professional"), QColor(0x8E44AD));
    EXPECT_EQ(logpage::typeColor("informal"), QColor(0xE2B33C));
    EXPECT_EQ(logpage::typeColor("other"), QColor(0x7F8C8D));
    // Ids are matched exactly, including case, so "Formal" is an unknown type.
    EXPECT_EQ(logpage::typeColor("Formal"), QColor(0x7F8C8D));
}

TEST_F(LogPages, CopyRecordPutsExactlyTheExportOnTheClipboard) {
    open(stateWith({}));
    EXPECT_EQ(test::child<SectionTitle>(log, "activitiesTitle")->text(),
              QStringLiteral("Activities (0)"));
    // With nothing logged there is no record to export, so the button is disabled rather than
    // copying an empty one.
    EXPECT_FALSE(test::child<Button>(log, "copyRecord")->isEnabled());
    EXPECT_TRUE(test::child<Label>(log, "emptyText")->isVisibleTo(log));

    // Added through the controller while the page is already open, so the title, the empty text
    // and the button below prove that the page follows changes it did not make itself.
    rig->controller().addCpdEntry(entry("a", "formal", 1.5, at(2026, 3, 1, 9, 0)));
    rig->controller().addCpdEntry(entry("b", "informal", 2, at(2026, 1, 3, 9, 0), "",
                                        "Line one\nLine two of a reflection that runs on."));
    QApplication::processEvents();
    EXPECT_EQ(test::child<SectionTitle>(log, "activitiesTitle")->text(),
              QStringLiteral("Activities (2)"));
    EXPECT_FALSE(test::child<Label>(log, "emptyText")->isVisibleTo(log));
    ASSERT_TRUE(test::child<Button>(log, "copyRecord")->isEnabled());

    // Cleared first, so that text left on the clipboard by something else cannot make the
    // comparison pass.
    QApplication::clipboard()->clear();
    test::child<Button>(log, "copyRecord")->click();
    // The expected text is taken from the controller for the same year the page shows. The test
    // therefore pins that the page copies the export unchanged, line breaks in reflections
    // included, and leaves the format itself open.
    const std::string expected = rig->controller().exportCpd(rig->controller().currentCpdYear());
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
    EXPECT_EQ(snackbarText(log), QStringLiteral("CPD record copied. Paste it into CIM's CPD "
                                                "platform or a document."));

    // An earlier year without entries cannot be copied.
    log->showYear(1);
    // The button follows the year on display, not the log as a whole: the current year still has
    // two entries.
    EXPECT_FALSE(test::child<Button>(log, "copyRecord")->isEnabled());
}

// Pins the defaults of a blank entry: first type, one hour, no capability area, and an unticked
// confirmation, so that the learner has to give it for each new entry.
TEST_F(LogPages, FloatingButtonOpensABlankEditor) {
    open(stateWith({}));
    EXPECT_EQ(test::child<FloatingButton>(log, "logCpd")->text(), QStringLiteral("Log CPD"));
    test::child<FloatingButton>(log, "logCpd")->click();
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->isEditing());
    EXPECT_EQ(test::child<TopBar>(editor(), "topBar")->title(), QStringLiteral("Log CPD activity"));
    // Uses the lookup that allows for absence, because a new entry has nothing stored that could
    // be deleted.
    EXPECT_EQ(test::childOrNone<QAbstractButton>(editor(), "deleteEntry"), nullptr);
    EXPECT_EQ(editor()->typeId(), "formal");
    EXPECT_EQ(editor()->hours(), 1.0);
    // A new entry starts at the current time.
    EXPECT_EQ(editor()->date(), rig->controller().now());
    EXPECT_EQ(editor()->realm(), std::nullopt);
    EXPECT_FALSE(test::child<CheckBox>(editor(), "confirmBox")->isChecked());
    EXPECT_EQ(test::child<Button>(editor(), "saveEntry")->text(), QStringLiteral("Log activity"));
}

// The stepper moves by quarter hours and stops at the first value at or past
// a limit, so a draft above 35 hours can only come down.
TEST_F(LogPages, HoursStepperStopsAtItsLimits) {
    open(stateWith({}));
    struct Case {
        // Hours the editor opens with, followed by whether minus and plus should be enabled there.
        double start;
        bool minus;
        bool plus;
    };
    for (const Case& c :
         {Case{1, true, true}, Case{0.25, false, true}, Case{0.5, true, true},
          Case{34.75, true, true}, Case{35, true, false}, Case{35.5, true, false}}) {
        SCOPED_TRACE(c.start);
        // Passing draft hours is the way to start the stepper at any value, including 35.5, which
        // plus can never reach.
        EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, c.start);
        EXPECT_EQ(test::child<QAbstractButton>(page, "hoursMinus")->isEnabled(), c.minus);
        EXPECT_EQ(test::child<QAbstractButton>(page, "hoursPlus")->isEnabled(), c.plus);
        rig->stack().pop(page);
    }

    EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
    // Three clicks take 1 down to 0.25. The other seven land on a disabled button and must change
    // nothing.
    for (int i = 0; i < 10; ++i) {
        QTest::mouseClick(test::child<QAbstractButton>(page, "hoursMinus"), Qt::LeftButton);
    }
    // Quarter hours are exact in binary floating point, so repeated steps build up no error and
    // plain equality is enough here.
    EXPECT_EQ(page->hours(), 0.25);
    // The label rounds 0.25 to one decimal while the stored value stays exact, so hours must be
    // read from the editor and not from its text.
    EXPECT_EQ(test::child<Label>(page, "hoursValue")->text(), QStringLiteral("0.3"));
    // From 0.25 to 35 takes 139 steps of 0.25; the remaining clicks check that the limit holds.
    for (int i = 0; i < 200; ++i) {
        test::child<QAbstractButton>(page, "hoursPlus")->click();
    }
    EXPECT_EQ(page->hours(), 35.0);
    rig->stack().pop(page);

    page = openEntryEditor(rig->context(), std::nullopt, 35.5);
    test::child<QAbstractButton>(page, "hoursMinus")->click();
    // Stepping down goes by plain quarters and does not jump to the limit: 35.5, 35.25, 35, 34.75.
    // Plus stays off until the value is below 35, at the last of these.
    EXPECT_EQ(page->hours(), 35.25);
    EXPECT_FALSE(test::child<QAbstractButton>(page, "hoursPlus")->isEnabled());
    test::child<QAbstractButton>(page, "hoursMinus")->click();
    EXPECT_EQ(page->hours(), 35.0);
    EXPECT_FALSE(test::child<QAbstractButton>(page, "hoursPlus")->isEnabled());
    test::child<QAbstractButton>(page, "hoursMinus")->click();
    EXPECT_TRUE(test::child<QAbstractButton>(page, "hoursPlus")->isEnabled());
}

// Each refusal shows its message and saves nothing.
TEST_F(LogPages, SaveRefusesAnIncompleteEntryAndSavesNothing) {
    open(stateWith({}));
    // One row of form input with the expected outcome. The two field errors appear at their fields
    // and message in the snackbar; an empty string means that place must stay silent.
    struct Case {
        const char* name;
        QString title;
        QString learned;
        QString apply;
        bool confirmed;
        QString titleError;
        QString learnedError;
        QString message;
    };
    // Long enough to pass the check on the learned field alone, so that the case using it gets as
    // far as the check on the assembled text. The assertion guards that length against edits to
    // the wording.
    const QString twentyChars = QStringLiteral("Learned about price.");
    ASSERT_EQ(twentyChars.size(), 20);
    // The rows also fix the order of the checks. Field errors come first, both at once and without
    // a snackbar; the total length and the confirmation are reported once the fields are fine. In
    // "learned too short" the long apply text does not make up for 14 trimmed characters. In
    // "assembled reflection short" the total is 20 + 22 for the line break and the apply heading +
    // 5 = 47, below 50.
    for (const Case& c : {
             Case{"two letters and spaces",
                  QStringLiteral("  ab   "),
                  logpage::text(kReflection),
                  {},
                  true,
                  QStringLiteral("Give the activity a short title"),
                  {},
                  {}},
             Case{"learned too short",
                  QStringLiteral("Pricing webinar"),
                  QStringLiteral("  Learned a lot.  "),
                  logpage::text(kReflection),
                  true,
                  {},
                  QStringLiteral("Describe what you learned"),
                  {}},
             Case{"both",
                  QStringLiteral("ab"),
                  QStringLiteral(" "),
                  {},
                  true,
                  QStringLiteral("Give the activity a short title"),
                  QStringLiteral("Describe what you learned"),
                  {}},
             Case{"assembled reflection short",
                  QStringLiteral("Pricing webinar"),
                  twentyChars,
                  QStringLiteral("Soon."),
                  true,
                  {},
                  {},
                  QStringLiteral("Add a little more reflection (at least 50 characters in "
                                 "total).")},
             Case{"unconfirmed",
                  QStringLiteral("Pricing webinar"),
                  logpage::text(kReflection),
                  {},
                  false,
                  {},
                  {},
                  QStringLiteral("Please confirm the entry is accurate.")},
         }) {
        SCOPED_TRACE(c.name);
        EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
        test::child<OutlinedTextField>(page, "titleField")->setText(c.title);
        test::child<OutlinedTextArea>(page, "learnedField")->setText(c.learned);
        test::child<OutlinedTextArea>(page, "applyField")->setText(c.apply);
        test::child<CheckBox>(page, "confirmBox")->setChecked(c.confirmed);
        // Messages are dismissed until none is left, so the text read after the save can only come
        // from this case and not from one before it.
        if (Snackbar* bar = Snackbar::of(page)) {
            while (!bar->currentText().isEmpty()) {
                bar->dismiss();
            }
        }
        test::child<Button>(page, "saveEntry")->click();
        QApplication::processEvents();
        EXPECT_EQ(test::child<OutlinedTextField>(page, "titleField")->errorText(), c.titleError);
        EXPECT_EQ(test::child<OutlinedTextArea>(page, "learnedField")->errorText(), c.learnedError);
        EXPECT_EQ(snackbarText(page), c.message);
        // A refused save must leave no trace: no entry, no reward, and the page still open with
        // the learner's input.
        EXPECT_TRUE(rig->controller().state().cpd.empty());
        EXPECT_TRUE(rig->rewards().empty());
        EXPECT_EQ(rig->stack().top(), page);
        rig->stack().pop(page);
    }
}

// A new entry is built from the trimmed, assembled form, rewarded with "CPD
// logged", and the editor closes once the reward has been seen.
TEST_F(LogPages, NewEntryIsSavedRewardedAndClosesAfterTheReward) {
    // Builds its own rig because the capability area needs content with a realm. No log page is
    // pushed, so the editor is the only page and closing it leaves the stack empty.
    rig = std::make_unique<LogRig>(
        nullptr, test::ControllerHarness::defaultStart(),
        test::ContentBuilder().realm("comms", "Communications").skill("comms.pr").build(),
        stateWith({}));
    rig->stack().show();
    // Keeps the reward from finishing until release(), which makes the moment between saving and
    // closing observable.
    rig->holdRewards(true);
    EntryEditor* page = filledEditor();
    test::child<OutlinedTextArea>(page, "applyField")
        ->setText(QStringLiteral("  Rework our price list.\n"));
    test::child<OutlinedTextArea>(page, "impactField")->setText(QStringLiteral("Better margins. "));
    test::child<OutlinedTextField>(page, "evidenceField")
        ->setText(QStringLiteral("  https://example.org/cert  "));
    test::child<QAbstractButton>(page, "hoursPlus")->click();
    // The area is found by its id rather than by position, so the test does not depend on the
    // order of the list.
    test::child<Dropdown>(page, "realmChoice")
        ->setCurrentIndex(
            test::child<Dropdown>(page, "realmChoice")->findData(QStringLiteral("comms")));
    page->pickDate(Date{2026, 2, 14});

    test::child<Button>(page, "saveEntry")->click();
    ASSERT_EQ(rig->controller().state().cpd.size(), 1u);
    // Refers into the controller's own vector, so it must not be read once something may add or
    // remove entries. The checks that use it come before the second press below.
    const CpdEntry& saved = rig->controller().state().cpd[0];
    EXPECT_FALSE(saved.id.empty());
    EXPECT_EQ(saved.title, "Webinar on pricing");
    EXPECT_EQ(saved.type, "formal");
    EXPECT_EQ(saved.hours, 1.25);
    // A picked day is stored as its midnight, not with the time of day the editor opened with.
    EXPECT_EQ(saved.date, DateTime::fromParts(Date{2026, 2, 14}));
    // Each part is trimmed before joining, and the apply and impact parts bring their own headings
    // on new lines. Stray spaces or the trailing line break would show up here.
    EXPECT_EQ(saved.reflection, kReflection + "\nHow I will apply it: Rework our price list." +
                                    "\nImpact: Better margins.");
    EXPECT_EQ(saved.evidence, "https://example.org/cert");
    EXPECT_EQ(saved.realm, std::optional<std::string>("comms"));
    EXPECT_FALSE(saved.fromApp);
    ASSERT_EQ(rig->rewards().size(), 1u);
    EXPECT_EQ(rig->rewards()[0].title, QStringLiteral("CPD logged"));
    EXPECT_EQ(rig->rewards()[0].reward.xp, 35);

    // Still open while the reward shows; a second press saves nothing more.
    EXPECT_EQ(rig->stack().top(), page);
    test::child<Button>(page, "saveEntry")->click();
    EXPECT_EQ(rig->controller().state().cpd.size(), 1u);
    rig->release();
    // The page goes away some time after the reward is released, so the test waits instead of
    // checking at once. An empty stack is reported as null.
    EXPECT_TRUE(test::waitUntil([this] { return rig->stack().top() == nullptr; }));
}

TEST_F(LogPages, DraftedEntryIsMarkedAsFromTheApp) {
    // One hour is exactly four quarters, so the draft covers all the study time and nothing should
    // be left over after saving.
    open(stateWith({}, 3600));
    test::child<Button>(log, "draftEntry")->click();
    EntryEditor* page = editor();
    // The draft already brings title, type and hours; the reflection and the confirmation are what
    // the learner still has to supply.
    test::child<OutlinedTextArea>(page, "learnedField")->setText(logpage::text(kReflection));
    test::child<CheckBox>(page, "confirmBox")->setChecked(true);
    page->save();
    ASSERT_EQ(rig->controller().state().cpd.size(), 1u);
    EXPECT_TRUE(rig->controller().state().cpd[0].fromApp);
    EXPECT_EQ(rig->controller().state().cpd[0].type, "informal");
    // Saving the draft uses up the study time. If it stayed, the same hours could be offered and
    // logged again.
    EXPECT_EQ(rig->controller().state().unloggedStudySeconds, 0);
}

// Editing keeps the id and fromApp, shows no reward and leaves the study time
// alone; the stored reflection comes back whole and is kept when untouched.
TEST_F(LogPages, EditingADraftedEntryKeepsItsOriginAndStudyTime) {
    CpdEntry drafted = entry("d", "informal", 1.5, at(2026, 2, 10, 9, 0), "",
                             kReflection + "\nHow I will apply it: every week.");
    // Marks the entry as if it had come from a study draft, the flag an edit could lose if the
    // editor rebuilt the entry from its form alone.
    drafted.fromApp = true;
    open(stateWith({entry("x", "formal", 1, at(2026, 1, 1, 9, 0)), drafted}, 2000));
    ASSERT_EQ(test::children<EntryTile>(log, "entryTile").size(), 2u);
    // Tile 0 is the drafted entry, as 10 Feb is newer than 1 Jan, although it is second in the
    // stored vector. That is why the checks below read cpd[1].
    QTest::mouseClick(test::children<EntryTile>(log, "entryTile")[0], Qt::LeftButton);
    EntryEditor* page = editor();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(test::child<TopBar>(page, "topBar")->title(), QStringLiteral("Edit CPD activity"));
    EXPECT_EQ(test::child<Button>(page, "saveEntry")->text(), QStringLiteral("Save changes"));
    EXPECT_NE(test::childOrNone<QAbstractButton>(page, "deleteEntry"), nullptr);
    EXPECT_TRUE(test::child<CheckBox>(page, "confirmBox")->isChecked());
    // The stored text is not split back into its three parts. It goes whole into the first field
    // with the other two empty, so assembling it again yields the same text and the heading is not
    // added twice.
    EXPECT_EQ(test::child<OutlinedTextArea>(page, "learnedField")->text(),
              logpage::text(drafted.reflection));
    EXPECT_TRUE(test::child<OutlinedTextArea>(page, "applyField")->text().isEmpty());
    EXPECT_TRUE(test::child<OutlinedTextArea>(page, "impactField")->text().isEmpty());
    EXPECT_EQ(page->date(), drafted.date);

    test::child<OutlinedTextField>(page, "titleField")
        ->setText(QStringLiteral("Study sessions in February"));
    test::child<QAbstractButton>(page, "hoursPlus")->click();
    page->save();
    const std::vector<CpdEntry>& cpd = rig->controller().state().cpd;
    ASSERT_EQ(cpd.size(), 2u);
    EXPECT_EQ(cpd[1].id, "d");
    EXPECT_TRUE(cpd[1].fromApp);
    EXPECT_EQ(cpd[1].title, "Study sessions in February");
    EXPECT_EQ(cpd[1].hours, 1.75);
    EXPECT_EQ(cpd[1].reflection, drafted.reflection);
    EXPECT_EQ(cpd[1].date, drafted.date);
    // Study time is spent when a new draft is saved. An edit must not spend it again, even on an
    // entry that came from a draft.
    EXPECT_EQ(rig->controller().state().unloggedStudySeconds, 2000);
    EXPECT_TRUE(rig->rewards().empty());
    // With no reward to wait for, the editor closes at once and no waiting is needed here.
    EXPECT_EQ(rig->stack().top(), log);
    EXPECT_EQ(test::children<EntryTile>(log, "entryTile")[0]->entryId(), "d");
}

TEST_F(LogPages, OnlyDeleteInTheDialogRemovesTheEntry) {
    open(stateWith({entry("a", "formal", 1, at(2026, 1, 1, 9, 0))}));
    QTest::mouseClick(test::children<EntryTile>(log, "entryTile")[0], Qt::LeftButton);
    EntryEditor* page = editor();

    // Called directly to get hold of the dialog and end it as dismissed; the entry and the editor
    // must both survive that.
    Dialog* dialog = page->askDelete();
    ASSERT_NE(dialog, nullptr);
    dialog->done(Overlay::kDismissed);
    QApplication::processEvents();
    EXPECT_EQ(rig->controller().state().cpd.size(), 1u);
    EXPECT_EQ(rig->stack().top(), page);

    test::child<QAbstractButton>(page, "deleteEntry")->click();
    dialog = rig->stack().findChild<Dialog*>(QStringLiteral("deleteDialog"));
    ASSERT_NE(dialog, nullptr);
    // A closing dialog may be deleted at any time. The guarded pointer turns null when that
    // happens, so the check after Escape does not touch freed memory.
    QPointer<Dialog> watched = dialog;
    QStringList actions;
    for (Button* button : dialog->findChildren<Button*>()) {
        actions << button->text();
    }
    // Pins the order as well as the texts, with the harmless choice first.
    EXPECT_EQ(actions, QStringList({QStringLiteral("Cancel"), QStringLiteral("Delete")}));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(watched.isNull() || watched->isClosing());
    EXPECT_EQ(rig->controller().state().cpd.size(), 1u);

    dialog = page->askDelete();
    for (Button* button : dialog->findChildren<Button*>()) {
        // Chosen by its text, so the test does not press the wrong button should the order change.
        if (button->text() == QStringLiteral("Delete")) {
            button->click();
        }
    }
    // The editor must close along with its dialog, since the entry it shows is gone. This is
    // waited for, as it need not happen within the click.
    EXPECT_TRUE(test::waitUntil([this] { return rig->stack().top() == log; }));
    EXPECT_TRUE(rig->controller().state().cpd.empty());
    EXPECT_TRUE(test::children<EntryTile>(log, "entryTile").empty());
}

// The editor works on its own copy, so typing changes nothing in the controller until a save.
// Going back without one leaves the stored title as it was.
TEST_F(LogPages, BackDiscardsTheWorkingCopy) {
    open(stateWith({entry("a", "formal", 1, at(2026, 1, 1, 9, 0))}));
    QTest::mouseClick(test::children<EntryTile>(log, "entryTile")[0], Qt::LeftButton);
    test::child<OutlinedTextField>(editor(), "titleField")->setText(QStringLiteral("Changed"));
    test::child<TopBar>(editor(), "topBar")->backButton()->click();
    EXPECT_EQ(rig->stack().top(), log);
    EXPECT_EQ(rig->controller().state().cpd[0].title, "Activity a");
}

// The picker runs from the first day of the oldest loggable year to today,
// opens on the entry's day or on that first day, and a picked day means local
// midnight.
TEST_F(LogPages, DatePickerIsBoundedAndPicksMidnight) {
    // The 2019 entry is there to show that old entries do not widen the range: the first day stays
    // 1 Jan 2024, the start of the year two before the current one.
    open(stateWith({entry("old", "formal", 1, at(2019, 5, 1, 9, 0))}));
    EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
    Dialog* dialog = page->openDatePicker();
    ASSERT_NE(dialog, nullptr);
    // A second request while a picker is open is refused with null, so callers must check the
    // result.
    EXPECT_EQ(page->openDatePicker(), nullptr);
    auto* calendar = test::child<QCalendarWidget>(dialog, "datePickerCalendar");
    EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 2));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 2));
    // Selecting in the calendar is not yet a choice; the editor takes the day over when OK is
    // pressed.
    calendar->setSelectedDate(QDate(2025, 11, 20));
    for (Button* button : dialog->findChildren<Button*>()) {
        if (button->text() == QStringLiteral("OK")) {
            button->click();
        }
    }
    EXPECT_EQ(page->date(), DateTime::fromParts(Date{2025, 11, 20}));
    EXPECT_EQ(test::child<Button>(page, "dateButton")->text(), QStringLiteral("20 Nov 2025"));
    rig->stack().pop(page);

    // An entry older than the oldest loggable year opens the picker on its
    // first day; cancelling keeps the stored date.
    page = openEntryEditor(rig->context(), rig->controller().state().cpd[0], std::nullopt);
    dialog = page->openDatePicker();
    EXPECT_EQ(test::child<QCalendarWidget>(dialog, "datePickerCalendar")->selectedDate(),
              QDate(2024, 1, 1));
    dialog->done(Overlay::kDismissed);
    // The time of day survives too. The picker opening on 1 Jan 2024 is for display and must not
    // leak into the entry.
    EXPECT_EQ(page->date(), at(2019, 5, 1, 9, 0));
}

// Core realms, then tracks; an area the content no longer has is kept unless
// the learner picks another.
TEST_F(LogPages, CapabilityAreaListsRealmsThenTracksAndKeepsAMissingOne) {
    CpdEntry linked = entry("a", "formal", 1, at(2026, 1, 1, 9, 0));
    // An id that the content built below does not contain, as for an entry linked to an area that
    // was later dropped.
    linked.realm = "retired";
    rig = std::make_unique<LogRig>(nullptr, test::ControllerHarness::defaultStart(),
                                   test::ContentBuilder()
                                       .realm("comms", "Communications")
                                       .skill("comms.pr")
                                       .realm("brand", "Brand")
                                       .skill("brand.health")
                                       .track("l4")
                                       .skill("l4.value")
                                       .build(),
                                   stateWith({linked}));
    rig->stack().show();
    EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
    Dropdown* realms = test::child<Dropdown>(page, "realmChoice");
    QStringList items;
    for (int i = 0; i < realms->count(); ++i) {
        items << realms->itemText(i);
    }
    // Guards the indexing that follows; the exact count is checked after the order, where a
    // failure is easier to read.
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0], QStringLiteral("Not linked"));
    // Realms keep the order of the content, "comms" before "brand", and are not sorted by name.
    // The track follows although it is an area like the others.
    EXPECT_EQ(realms->itemData(1).toString(), QStringLiteral("comms"));
    EXPECT_EQ(realms->itemData(2).toString(), QStringLiteral("brand"));
    EXPECT_EQ(realms->itemData(3).toString(), QStringLiteral("l4"));
    // A blank entry sees "Not linked" and the three existing areas. The dropped one is offered
    // just to the entry that still refers to it, as the next editor shows.
    EXPECT_EQ(realms->count(), 4);
    rig->stack().pop(page);

    page = openEntryEditor(rig->context(), linked, std::nullopt);
    EXPECT_EQ(test::child<Dropdown>(page, "realmChoice")->currentData().toString(),
              QStringLiteral("retired"));
    page->save();
    EXPECT_EQ(rig->controller().state().cpd[0].realm, std::optional<std::string>("retired"));

    // Read from the state again, because the editor should start from what was last saved.
    page = openEntryEditor(rig->context(), rig->controller().state().cpd[0], std::nullopt);
    test::child<Dropdown>(page, "realmChoice")->setCurrentIndex(0);
    page->save();
    // Index 0 has to be stored as no area at all, not as an empty id.
    EXPECT_EQ(rig->controller().state().cpd[0].realm, std::nullopt);
}

// The texts are derived from the rules for each type, and changing the type must refresh the help
// and the evidence label together.
TEST_F(LogPages, TypeChoiceShowsCapsExamplesAndTheEvidenceRule) {
    open(stateWith({}));
    EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
    Dropdown* types = test::child<Dropdown>(page, "typeChoice");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Training (max 5 hrs/yr)"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("Reading (max 35 hrs/yr)"));
    EXPECT_EQ(test::child<Label>(page, "typeHelp")->text(),
              QStringLiteral("Courses with a certificate. Evidence required."));
    EXPECT_EQ(test::child<OutlinedTextField>(page, "evidenceField")->label(),
              QStringLiteral("Evidence (required for this type)"));
    types->setCurrentIndex(1);
    EXPECT_EQ(page->typeId(), "informal");
    EXPECT_EQ(test::child<Label>(page, "typeHelp")->text(), QStringLiteral("Books and journals."));
    EXPECT_EQ(test::child<OutlinedTextField>(page, "evidenceField")->label(),
              QStringLiteral("Evidence (optional)"));
    // The accessible name is checked separately, since a screen reader would go on announcing the
    // old requirement if just the painted label changed.
    EXPECT_EQ(test::child<OutlinedTextField>(page, "evidenceField")->lineEdit()->accessibleName(),
              QStringLiteral("Evidence (optional)"));
}

// The counter measures the reflection as the rules do: UTF-16 code units of
// the assembled, trimmed text, so emoji count two and other scripts one per
// character.
TEST_F(LogPages, ReflectionCounterCountsAsTheRulesCount) {
    open(stateWith({}));
    EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
    EXPECT_EQ(test::child<Label>(page, "reflectionCounter")->text(),
              QStringLiteral("0 / 50 characters minimum"));
    // Orange marks a reflection below the minimum and green one that meets it, so the colour has
    // to change together with the number.
    EXPECT_EQ(test::child<Label>(page, "reflectionCounter")->palette().color(QPalette::WindowText),
              QColor(theme::kOrange));

    // Mixes scripts with emoji outside the basic plane. The party emoji is two code units, and the
    // last emoji is two such pairs with a joiner between them, five units for one visible sign.
    // Counting bytes, code points or visible characters would each give another total.
    const QString learned = QString::fromUtf8(u8"  学习了定价策略 🎉 и как применять это. مرحبا "
                                              u8"👩‍💻  ");
    const QString apply = QString::fromUtf8(u8"Mañana: réviser les prix ✅");
    test::child<OutlinedTextArea>(page, "learnedField")->setText(learned);
    test::child<OutlinedTextArea>(page, "applyField")->setText(apply);
    const QString assembled =
        learned.trimmed() + QStringLiteral("\nHow I will apply it: ") + apply.trimmed();
    EXPECT_EQ(page->reflection(), assembled.toStdString());
    // QString sizes are UTF-16 code units already, so this is the expected count without a
    // conversion. The editor returns UTF-8, which is why the next line has to go through
    // utf16Length.
    const auto expected = static_cast<std::int64_t>(assembled.size());
    EXPECT_EQ(static_cast<std::int64_t>(unicode::utf16Length(page->reflection())), expected);
    EXPECT_EQ(test::child<Label>(page, "reflectionCounter")->text(),
              QString::number(expected) + QStringLiteral(" / 50 characters minimum"));
    EXPECT_EQ(test::child<Label>(page, "reflectionCounter")->palette().color(QPalette::WindowText),
              QColor(theme::kGreen));

    // Saved, the core finds it long enough too.
    test::child<OutlinedTextField>(page, "titleField")->setText(QStringLiteral("Pricing"));
    test::child<CheckBox>(page, "confirmBox")->setChecked(true);
    // The entry is of the first type and has no evidence, yet it is saved: lacking evidence keeps
    // hours from counting but does not block the save.
    page->save();
    ASSERT_EQ(rig->controller().state().cpd.size(), 1u);
    // The form and the summary each judge the length, and they have to agree. Otherwise the editor
    // could accept a reflection that the log page then flags.
    EXPECT_EQ(rig->controller().cpdSummary().shortReflections, 0);
}

// The multi-line field wraps, grows from its least to its most lines and then
// scrolls, takes a long paste whole, undoes, and leaves with Tab.
TEST_F(LogPages, ReflectionFieldsAreRealMultiLineFields) {
    open(stateWith({}));
    EntryEditor* page = openEntryEditor(rig->context(), std::nullopt, std::nullopt);
    QApplication::processEvents();
    OutlinedTextArea* learned = test::child<OutlinedTextArea>(page, "learnedField");
    // Empty fields already show their least number of lines, three here and two for the shorter
    // prompt.
    EXPECT_EQ(learned->visibleLines(), 3);
    EXPECT_EQ(test::child<OutlinedTextArea>(page, "applyField")->visibleLines(), 2);
    EXPECT_EQ(learned->editor()->accessibleName(), QStringLiteral("What did you learn?"));
    EXPECT_EQ(learned->editor()->lineWrapMode(), QTextEdit::WidgetWidth);

    const int heightBefore = learned->height();
    learned->setText(QStringLiteral("One\nTwo\nThree\nFour\nFive"));
    QApplication::processEvents();
    // Five lines lie between the least of three and the most of eight, so the field shows all of
    // them and grows in height.
    EXPECT_EQ(learned->visibleLines(), 5);
    EXPECT_GT(learned->height(), heightBefore);

    QString longText;
    for (int i = 0; i < 300; ++i) {
        longText += QStringLiteral("Sentence number %1 about the campaign review. ").arg(i);
    }
    learned->setText(QString());
    // Pasted through the clipboard rather than set, so that the path a learner uses is the one
    // proven not to cut the text.
    QApplication::clipboard()->setText(longText);
    learned->editor()->setFocus();
    learned->editor()->paste();
    QApplication::processEvents();
    EXPECT_EQ(learned->text(), longText);
    // The text wraps to far more lines than fit, so the height stops at eight and the rest is
    // reached by scrolling, which needs a scroll range above zero.
    EXPECT_EQ(learned->visibleLines(), 8);
    EXPECT_GT(learned->editor()->verticalScrollBar()->maximum(), 0);

    learned->setText(QString());
    learned->editor()->setFocus();
    QTest::keyClicks(learned->editor(), QStringLiteral("abc"));
    QTest::keyClick(learned->editor(), Qt::Key_Return);
    QTest::keyClicks(learned->editor(), QStringLiteral("def"));
    EXPECT_EQ(learned->text(), QStringLiteral("abc\ndef"));
    learned->editor()->undo();
    // Only asks that something was undone. How much typing one undo step takes back is left to the
    // text editor.
    EXPECT_NE(learned->text(), QStringLiteral("abc\ndef"));

    // A plain QTextEdit inserts a tab character on this key by default, which would trap keyboard
    // users in the field. Here it has to move on to the next one.
    QTest::keyClick(learned->editor(), Qt::Key_Tab);
    EXPECT_TRUE(test::child<OutlinedTextArea>(page, "applyField")->editor()->hasFocus());
}

} // namespace
