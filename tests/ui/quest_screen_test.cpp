/*
 * Drives a real quest page inside a study rig and checks what its widgets show, finding them by
 * object name. A test picks its starting user state through the fixture's constructor, opens the
 * page, then changes state through the rig's controller or sends key and mouse events and reads
 * the widgets again, so live refresh is tested along with first display. Tests that need earlier
 * study history create it before calling open(). Two tests skip the fixture and check the hero's
 * greeting and streak pill on their own. Time comes from the harness clock, which tests move
 * forward by whole days.
 */
#include "ui/quest/chapter_card.h"
#include "ui/quest/hero_card.h"
#include "ui/quest/quest_screen.h"

#include "app/state/app_controller.h"
#include "support/core/content_builder.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/progress_ring.h"
#include "ui/learn/quiz_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <set>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;
using test::ContentBuilder;
using test::StudyRig;

// The hero's line on this week's study days; empty while it is hidden (daily
// mode).
QString weekLine(const HeroCard* hero) {
    // Visibility is asked relative to the hero, so the answer doesn't depend on whether the window
    // itself is on screen. Text left in a hidden label is reported as empty.
    const auto* line = test::child<QLabel>(hero, "heroWeek");
    return line->isVisibleTo(hero) ? line->text() : QString();
}

// Two core realms of two skills each.
ContentPack questContent() {
    // Tests below answer comms.pr.q01 to comms.pr.q03 by id, and questComplete() marks comms.pr
    // and brand.health as done, one skill from each realm. Renaming a skill or lowering its number
    // here can break them.
    return ContentBuilder()
        .realm("comms", "Communications")
        .skill("comms.pr", 3)
        .skill("comms.media", 3)
        .realm("brand", "Brand")
        .skill("brand.health", 3)
        .build();
}

// The default name has two words, so the page tests also show that the greeting drops the surname.
UserState onboarded(const std::string& name = "Ada Lovelace") {
    UserState state;
    state.profile.name = name;
    state.profile.onboarded = true;
    return state;
}

// The evidence flag sets two fields together: true gives a "formal" entry with a file name, false
// an "informal" one with an empty evidence string. The id is repeated in the title, so give each
// entry in a state its own id.
CpdEntry entry(const std::string& id, DateTime date, double hours, bool evidence) {
    CpdEntry made;
    made.id = id;
    made.title = "Reading " + id;
    made.type = evidence ? "formal" : "informal";
    made.hours = hours;
    made.date = date;
    made.reflection = std::string(60, 'r');
    made.evidence = evidence ? "certificate.pdf" : "";
    return made;
}

// Everything every chapter asks for, as of the harness's start in March 2026:
// two complete CPD years behind, five evidenced entries, a best streak of 7,
// a lesson in every area and the Level 7 exemption.
UserState questComplete() {
    UserState state = onboarded();
    state.profile.grade = MembershipGrade::member;
    state.profile.hasLevel7 = true;
    state.xp = 15000;
    state.streak.best = 7;
    state.lessonsDone.insert("comms.pr");
    state.lessonsDone.insert("brand.health");
    // Each of these two entries carries 35 hours, the same yearly target the CPD card counts
    // against, so one entry fills its year alone. They are dated a year apart so that they count
    // towards different years.
    state.cpd.push_back(entry("y2024", test::at(2024, 5, 1, 9, 0), 35, false));
    state.cpd.push_back(entry("y2025", test::at(2025, 5, 1, 9, 0), 35, false));
    // Adds e0 to e4, dated 1 to 5 June 2025, one hour each. The two 35-hour entries above have no
    // evidence, so these five alone supply the evidenced entries.
    for (int i = 0; i < 5; ++i) {
        state.cpd.push_back(
            entry("e" + std::to_string(i), test::at(2025, 6, 1 + i, 9, 0), 1, true));
    }
    return state;
}

// Holds the rig and a log of requested tabs for the page tests. The stack is shown in the
// constructor, before any page is pushed, so pages open in a visible window.
class QuestPage : public testing::Test {
protected:
    // The state must be given at construction because the rig is built from it in the initializer
    // list. A fixture that needs another state derives from this one and passes it up, as
    // QuestPageAtTheTop does.
    explicit QuestPage(std::optional<UserState> stored = onboarded())
        : rig(questContent(), std::move(stored)) {
        rig.stack().show();
    }

    QuestScreen* open() {
        PageContext context = rig.context();
        // Records the requested tab index instead of switching tabs, so a test can check both
        // which tab was asked for and how many times.
        context.selectTab = [this](int tab) { selected.push_back(tab); };
        auto* page = new QuestScreen(context);
        rig.stack().push(page);
        // Lets pending show and layout events run, so that a test reads settled sizes and
        // visibility straight after open().
        QApplication::processEvents();
        return page;
    }

    // Members are built in declaration order and destroyed in reverse, so the pins exist before
    // the rig creates its widgets and outlast them. Keep this above rig.
    test::ThemePins pins;
    StudyRig rig;
    std::vector<int> selected;
};

TEST(QuestHero, GreetsByTheFirstWordOfTheNameOrAsMarketer) {
    // std::pair deduces both string literals as const char*, so names of different lengths still
    // form one list type. The empty name covers the fallback greeting; the others cover one, two
    // and three words.
    for (const auto& [name, greeting] :
         {std::pair{"", "Hi Marketer"}, std::pair{"Ada Lovelace", "Hi Ada"},
          std::pair{"Grace", "Hi Grace"}, std::pair{"Mary Jane Smith", "Hi Mary"}}) {
        EXPECT_EQ(HeroCard::greetingFor(name), QString::fromUtf8(greeting)) << name;
    }
}

// Singular exactly at 1; days in daily mode, weeks in weekly mode.
TEST(QuestHero, StreakPillCountsDaysOrWeeksAndTheFreezesHeld) {
    // This is a plain TEST without the fixture, so it needs its own pins before it creates a pill.
    test::ThemePins pins;
    struct Case {
        StreakMode mode;
        std::int64_t streak;
        std::int64_t freezes;
        const char* text;
        const char* hint;
    };
    // The cases cover 0, 1 and more for both counts: zero takes the plural ("0 days", "0 streak
    // freezes"), and the two counts choose singular or plural independently, as in "4 weeks" with
    // "1 streak freeze".
    for (const Case& c : {Case{StreakMode::weekly, 1, 2, "1 week", "2 streak freezes available"},
                          Case{StreakMode::daily, 0, 1, "0 days", "1 streak freeze available"},
                          Case{StreakMode::daily, 1, 0, "1 day", "0 streak freezes available"},
                          Case{StreakMode::weekly, 4, 1, "4 weeks", "1 streak freeze available"}}) {
        StreakPill pill;
        pill.setStreak(c.streak, c.mode, c.freezes);
        EXPECT_EQ(pill.streakText(), QString::fromLatin1(c.text));
        EXPECT_EQ(pill.hintText(), QString::fromLatin1(c.hint));
        // The hover text is also what a screen reader hears as the description.
        EXPECT_EQ(pill.accessibleDescription(), QString::fromLatin1(c.hint));
        // The pill lights from a streak of 1 in either mode; the freezes held have no effect on
        // it.
        EXPECT_EQ(pill.isLit(), c.streak >= 1) << c.text;
    }
}

TEST_F(QuestPage, HeroShowsRankXpAndStreakAndFollowsChanges) {
    QuestScreen* page = open();
    HeroCard* hero = test::child<HeroCard>(page, "heroCard");
    EXPECT_EQ(test::text(hero, "heroGreeting"), QStringLiteral("Hi Ada"));
    EXPECT_EQ(test::text(hero, "heroTitle"), QStringLiteral("Marketing Intern"));
    EXPECT_EQ(test::text(hero, "heroXp"), QStringLiteral("0 XP · 200 XP to Marketing Assistant"));
    EXPECT_EQ(weekLine(hero), QString());
    EXPECT_EQ(test::child<StreakPill>(hero, "streakPill")->streakText(), QStringLiteral("0 days"));
    EXPECT_FALSE(test::child<StreakPill>(hero, "streakPill")->isLit());

    // One answer must move both readings without reopening the page: 5 XP leaves 200 - 5 = 195 to
    // the next rank, and the streak goes from 0 to 1, which lights the pill.
    rig.controller().answer(rig.harness.question("comms.pr.q01"), 0, 10s);
    EXPECT_EQ(test::child<StreakPill>(hero, "streakPill")->streakText(), QStringLiteral("1 day"));
    EXPECT_TRUE(test::child<StreakPill>(hero, "streakPill")->isLit());
    EXPECT_EQ(test::text(hero, "heroXp"), QStringLiteral("5 XP · 195 XP to Marketing Assistant"));

    // The XP is still 5 here, so the new title comes from the profile flag and takes precedence
    // over the rank earned by XP.
    rig.controller().updateProfile([](Profile& p) { p.charteredConfirmed = true; });
    EXPECT_EQ(test::text(hero, "heroTitle"), QStringLiteral("Chartered Marketer"));
    rig.controller().updateProfile([](Profile& p) { p.name = ""; });
    EXPECT_EQ(test::text(hero, "heroGreeting"), QStringLiteral("Hi Marketer"));
}

TEST_F(QuestPage, WeeklyModeCountsThisWeeksStudyDaysAgainstTheTarget) {
    QuestScreen* page = open();
    rig.controller().answer(rig.harness.question("comms.pr.q01"), 0, 10s);
    // The clock must move between answers so that they fall on different study days. The harness
    // starts on Monday 2 March 2026, so all three days of this test stay within one week; a start
    // late in the week could split them.
    rig.harness.clock.advanceDays(1);
    rig.controller().answer(rig.harness.question("comms.pr.q02"), 0, 10s);
    // Weekly mode is switched on after two days of study in daily mode, and the line still counts
    // both, so earlier days of the week are not lost by the switch.
    rig.controller().setStreakMode(StreakMode::weekly, 3);
    EXPECT_EQ(weekLine(test::child<HeroCard>(page, "heroCard")),
              QStringLiteral("This week: 2 of 3 study days"));
    EXPECT_EQ(test::child<StreakPill>(test::child<HeroCard>(page, "heroCard"), "streakPill")
                  ->streakText(),
              QStringLiteral("0 weeks"));
    // The third study day meets the target of 3, and the streak goes from "0 weeks" to "1 week" at
    // once, without waiting for the week to end.
    rig.harness.clock.advanceDays(1);
    rig.controller().answer(rig.harness.question("comms.pr.q03"), 0, 10s);
    EXPECT_EQ(weekLine(test::child<HeroCard>(page, "heroCard")),
              QStringLiteral("This week: 3 of 3 study days"));
    EXPECT_EQ(test::child<StreakPill>(test::child<HeroCard>(page, "heroCard"), "streakPill")
                  ->streakText(),
              QStringLiteral("1 week"));
}

// Starts the same page from a state in which every chapter is complete.
class QuestPageAtTheTop : public QuestPage {
protected:
    QuestPageAtTheTop()
        : QuestPage(questComplete()) {}
};

TEST_F(QuestPageAtTheTop, TopRankFillsTheBarAndEveryChapterCompleteKeepsTheLastActive) {
    QuestScreen* page = open();
    HeroCard* hero = test::child<HeroCard>(page, "heroCard");
    EXPECT_EQ(test::text(hero, "heroTitle"), QStringLiteral("Chief Marketing Officer"));
    EXPECT_EQ(test::text(hero, "heroXp"), QStringLiteral("15000 XP · top rank reached"));
    EXPECT_DOUBLE_EQ(test::child<Bar>(hero, "rankBar")->value(), 1.0);

    // With no unfinished chapter left to point at, the count stays on the last chapter rather than
    // running past it.
    EXPECT_EQ(test::text(page, "chapterCount"), QStringLiteral("Chapter 4 of 4"));
    const auto& cards = test::children<ChapterCard>(page, "chapterCard");
    ASSERT_EQ(cards.size(), 4u);
    // The last card is both active and complete, and its marker must show complete, so completion
    // wins over the active look.
    for (ChapterCard* card : cards) {
        EXPECT_TRUE(card->chapter().complete()) << card->title().toStdString();
        EXPECT_EQ(test::child<ChapterMarker>(card, "chapterMarker")->look(),
                  ChapterMarker::Look::complete);
    }
    EXPECT_TRUE(cards[3]->isActive());
    EXPECT_TRUE(cards[3]->isExpanded());
    EXPECT_EQ(cards[3]->accent(), QColor::fromRgb(theme::kGold));
    EXPECT_FALSE(cards[0]->isExpanded());
    // An invalid colour means the card has no accent, which is how a card other than the active
    // one is told apart from the gold one.
    EXPECT_FALSE(cards[0]->accent().isValid());
    EXPECT_EQ(cards[3]->title(), QStringLiteral("Chapter 4: The Assessment"));
    EXPECT_EQ(cards[3]->subtitle(),
              QStringLiteral("4/4 missions · Pass the Chartered Marketer assessment, or be "
                             "exempt via Level 7."));
}

TEST_F(QuestPage, ActiveChapterIsOutlinedOpenAndMovesOnWithProgress) {
    QuestScreen* page = open();
    // These pointers are used again after the progress below, so the page has to update its cards
    // in place. If it rebuilt them, the pointers would dangle.
    const auto& cards = test::children<ChapterCard>(page, "chapterCard");
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(test::text(page, "chapterCount"), QStringLiteral("Chapter 1 of 4"));
    EXPECT_TRUE(cards[0]->isActive());
    EXPECT_TRUE(cards[0]->isExpanded());
    EXPECT_EQ(test::child<ChapterMarker>(cards[0], "chapterMarker")->look(),
              ChapterMarker::Look::active);
    EXPECT_EQ(test::child<ChapterMarker>(cards[1], "chapterMarker")->look(),
              ChapterMarker::Look::waiting);
    EXPECT_FALSE(cards[1]->isExpanded());
    EXPECT_EQ(cards[0]->subtitle(), QStringLiteral("1/3 missions · Hold Associate, Member or "
                                                   "Fellow membership of CIM."));
    // The self-reported mission says where to change it.
    QStringList notes;
    // Gathers the notes of all missions in the first card, so comparing with a one-item list also
    // proves that no other mission there carries a note.
    for (QLabel* note : cards[0]->findChildren<QLabel*>(QStringLiteral("missionNote"))) {
        notes << note->text();
    }
    EXPECT_EQ(notes, QStringList{QStringLiteral("Update this in your profile")});

    // The lesson and the membership grade supply the two missing missions, 1 + 2 = 3 of 3. That
    // completes chapter 1, and the outline, the open state and the count move to chapter 2.
    rig.controller().completeLesson("comms.pr", 60s);
    rig.controller().updateProfile([](Profile& p) { p.grade = MembershipGrade::associate; });
    EXPECT_EQ(test::text(page, "chapterCount"), QStringLiteral("Chapter 2 of 4"));
    EXPECT_EQ(test::child<ChapterMarker>(cards[0], "chapterMarker")->look(),
              ChapterMarker::Look::complete);
    EXPECT_FALSE(cards[0]->isActive());
    EXPECT_TRUE(cards[1]->isActive());
    EXPECT_TRUE(cards[1]->isExpanded());
    EXPECT_EQ(cards[1]->accent(), QColor::fromRgb(theme::kGold));
    EXPECT_FALSE(cards[0]->accent().isValid());
}

TEST_F(QuestPage, ChapterCardsFoldAndOpenFromTheKeyboard) {
    QuestScreen* page = open();
    // The second chapter is used because it starts folded while chapter 1 is active, so the first
    // key press must open it and the second must fold it.
    ChapterCard* card = test::children<ChapterCard>(page, "chapterCard")[1];
    QAbstractButton* header = card->header();
    EXPECT_EQ(header->accessibleName(), QStringLiteral("Chapter 2: CPD Year One"));
    EXPECT_TRUE(header->focusPolicy() & Qt::TabFocus);
    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Space);
    EXPECT_TRUE(card->isExpanded());
    QTest::keyClick(header, Qt::Key_Return);
    EXPECT_FALSE(card->isExpanded());
    // A notification keeps what the learner folded.
    test::children<ChapterCard>(page, "chapterCard")[0]->setExpanded(false, Animate::no);
    // Changing the name notifies the page without changing which chapter is active. Chapter 1 is
    // the active one and opens by default, so a refresh that reapplied the default would open it
    // again.
    rig.controller().updateProfile([](Profile& p) { p.name = "Grace"; });
    EXPECT_FALSE(test::children<ChapterCard>(page, "chapterCard")[0]->isExpanded());
}

TEST_F(QuestPage, NothingDueStillStartsAFreshSession) {
    QuestScreen* page = open();
    EXPECT_EQ(test::text(page, "reviewText"),
              QStringLiteral("Nothing due. Start a fresh mixed session."));
    EXPECT_EQ(test::child<ReviewCard>(page, "reviewCard")->startButton()->text(),
              QStringLiteral("Start session"));
    // With nothing due, the button must still push a quiz, and the quiz must contain questions.
    QTest::mouseClick(test::child<ReviewCard>(page, "reviewCard")->startButton(), Qt::LeftButton);
    auto* quiz = rig.top<QuizScreen>();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->title(), QStringLiteral("Daily review"));
    EXPECT_FALSE(quiz->questions().empty());
}

TEST_F(QuestPage, DueQuestionsAreCountedAndReviewedFirst) {
    rig.controller().answer(rig.harness.question("comms.pr.q01"), 1, 10s);
    // The page is opened after the clock has moved, so this first count is worked out on opening,
    // not by a refresh.
    rig.harness.clock.advanceDays(30);
    QuestScreen* page = open();
    EXPECT_EQ(
        test::text(page, "reviewText"),
        QStringLiteral("1 question is due. Reviewing at the right moment locks knowledge in."));
    EXPECT_EQ(test::child<ReviewCard>(page, "reviewCard")->startButton()->text(),
              QStringLiteral("Start review"));
    rig.controller().answer(rig.harness.question("comms.pr.q02"), 1, 10s);
    rig.harness.clock.advanceDays(30);
    // The name has nothing to do with reviews; the update gives the open page a change to react to
    // after the clock has moved. By then q01 is 60 days old and q02 30 days old, so both are due
    // and the text turns plural.
    rig.controller().updateProfile([](Profile& p) { p.name = "Grace"; });
    EXPECT_THAT(test::text(page, "reviewText").toStdString(),
                testing::StartsWith("2 questions are due."));
    QTest::keyClick(test::child<ReviewCard>(page, "reviewCard")->startButton(), Qt::Key_Space);
    auto* quiz = rig.top<QuizScreen>();
    ASSERT_NE(quiz, nullptr);
    std::vector<std::string> ids;
    for (const Question& question : quiz->questions()) {
        ids.push_back(question.id);
    }
    // The session may hold further questions, so the check requires both due ids but fixes neither
    // the order nor the total.
    EXPECT_THAT(ids, testing::IsSupersetOf({"comms.pr.q01", "comms.pr.q02"}));
}

TEST_F(QuestPage, CpdCardShowsTheYearAndOpensTheLogTab) {
    QuestScreen* page = open();
    CpdCard* cpd = test::child<CpdCard>(page, "cpdCard");
    EXPECT_EQ(test::text(cpd, "cpdHours"), QStringLiteral("0"));
    // 2 March 2026 to the end of January 2027.
    const std::int64_t days = rig.controller().daysToDeadline();
    EXPECT_EQ(test::text(cpd, "cpdText"), QStringLiteral("35 of 35 hrs to go · ") +
                                              QString::number(days) +
                                              QStringLiteral(" days to deadline"));
    EXPECT_EQ(test::child<ProgressRing>(cpd, "cpdRing")->color(), QColor::fromRgb(theme::kGold));

    // 35 - 12.5 = 22.5 hours remain. The hours keep their decimal here, while the whole value
    // above is shown as plain "0".
    rig.controller().addCpdEntry(entry("read", rig.controller().now(), 12.5, false));
    EXPECT_EQ(test::text(cpd, "cpdHours"), QStringLiteral("12.5"));
    EXPECT_THAT(test::text(cpd, "cpdText").toStdString(),
                testing::StartsWith("22.5 of 35 hrs to go"));
    // 12.5 + 22.5 is exactly 35, so reaching the target counts as complete without exceeding it.
    // The text and the ring colour both change at that point.
    rig.controller().addCpdEntry(entry("more", rig.controller().now(), 22.5, false));
    EXPECT_EQ(test::text(cpd, "cpdText"),
              QStringLiteral("Complete! Submit by the end of your renewal month."));
    EXPECT_EQ(test::child<ProgressRing>(cpd, "cpdRing")->color(), QColor::fromRgb(theme::kGreen));

    QTest::mouseClick(cpd, Qt::LeftButton);
    QTest::keyClick(cpd, Qt::Key_Return);
    // One click and one key press must give exactly two requests for tab 2; a card that reacted
    // twice to one input would add extra entries.
    EXPECT_EQ(selected, (std::vector<int>{2, 2}));
}

TEST_F(QuestPage, ReviewAndCpdCardsSitSideBySideOnlyAboveSixHundredAndForty) {
    QuestScreen* page = open();
    // 600 and 800 lie on either side of the switch, so the exact limit is not tested. Events are
    // processed after each resize because positions are read from the finished layout.
    rig.stack().resize(600, 800);
    QApplication::processEvents();
    EXPECT_FALSE(test::child<CardPair>(page, "cardPair")->isSideBySide());
    EXPECT_LT(test::child<ReviewCard>(page, "reviewCard")->y(),
              test::child<CpdCard>(page, "cpdCard")->y());

    rig.stack().resize(800, 800);
    QApplication::processEvents();
    EXPECT_TRUE(test::child<CardPair>(page, "cardPair")->isSideBySide());
    EXPECT_EQ(test::child<ReviewCard>(page, "reviewCard")->y(),
              test::child<CpdCard>(page, "cpdCard")->y());
    // Side by side, the cards must share a top edge and a height even though their contents
    // differ.
    EXPECT_EQ(test::child<ReviewCard>(page, "reviewCard")->height(),
              test::child<CpdCard>(page, "cpdCard")->height());
    EXPECT_LT(test::child<ReviewCard>(page, "reviewCard")->x(),
              test::child<CpdCard>(page, "cpdCard")->x());
}

TEST_F(QuestPage, PathShowsEachStepAndTheNote) {
    QuestScreen* page = open();
    const Eligibility& shown = test::child<PathCard>(page, "pathCard")->eligibility();
    // The card must hold the controller's own result, so the page does not work out eligibility by
    // separate rules.
    EXPECT_EQ(shown, rig.controller().eligibility());
    ASSERT_EQ(shown.steps.size(), 3u);
    EXPECT_EQ(test::child<PathCard>(page, "pathCard")
                  ->findChildren<QWidget*>(QStringLiteral("pathStep"))
                  .size(),
              3);
    // onboarded() sets no years of experience, so the 3 years in this text come from a default and
    // would change with it.
    EXPECT_EQ(test::child<PathCard>(page, "pathCard")->details().front(),
              QStringLiteral("Apply to CIM with your CV or LinkedIn profile. Based on 3 years of "
                             "experience: Associate (ACIM) is likely."));
    EXPECT_THAT(test::text(test::child<PathCard>(page, "pathCard"), "pathNote").toStdString(),
                testing::HasSubstr("September 2026"));
}

// Tab alone reaches the streak pill (and its hint), the review button, the CPD
// card and every chapter.
TEST_F(QuestPage, TabReachesEveryControl) {
    QuestScreen* page = open();
    // Keyboard focus needs an active window; without one focusWidget() can be null and the walk
    // below would stop at its first check.
    rig.stack().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.stack()));
    test::child<StreakPill>(test::child<HeroCard>(page, "heroCard"), "streakPill")
        ->setFocus(Qt::TabFocusReason);
    std::set<QWidget*> reached;
    // Thirty presses are well above the seven controls this test names, so the walk has room for
    // other focusable widgets. The set absorbs repeats once focus wraps round. Each widget is
    // recorded before Tab is sent, so the starting pill is included.
    for (int i = 0; i < 30; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        reached.insert(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_TRUE(reached.contains(test::child<ReviewCard>(page, "reviewCard")->startButton()));
    EXPECT_TRUE(reached.contains(test::child<CpdCard>(page, "cpdCard")));
    for (ChapterCard* card : test::children<ChapterCard>(page, "chapterCard")) {
        EXPECT_TRUE(reached.contains(card->header())) << card->title().toStdString();
    }
    test::child<StreakPill>(test::child<HeroCard>(page, "heroCard"), "streakPill")
        ->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(test::child<StreakPill>(test::child<HeroCard>(page, "heroCard"), "streakPill")
                  ->accessibleDescription(),
              QStringLiteral("2 streak freezes available"));
}

// A goal too long for a narrow card wraps under the title instead of being cut.
TEST_F(QuestPage, ChapterGoalWrapsOnNarrowCards) {
    QuestScreen* page = open();
    // Chapter 4 has a long goal, "Pass the Chartered Marketer assessment, or be exempt via Level
    // 7.", which needs more lines at 420 wide than at 1000.
    ChapterCard* card = test::children<ChapterCard>(page, "chapterCard")[3];
    rig.stack().resize(1000, 800);
    QApplication::processEvents();
    const int wide = card->header()->height();
    rig.stack().resize(420, 800);
    // The card asks for its new height once it learns its new width.
    QTest::qWait(20);
    EXPECT_GT(card->header()->height(), wide);
    // A taller header is not enough: the card must also have grown to the height it asks for, or
    // the wrapped lines would be clipped.
    EXPECT_EQ(card->height(), card->sizeHint().height());
}

} // namespace
