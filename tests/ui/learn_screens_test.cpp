#include "ui/learn/case_study_screen.h"
#include "ui/learn/learn_screen.h"
#include "ui/learn/lesson_screen.h"
#include "ui/learn/next_step_card.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/realm_screen.h"
#include "ui/learn/tier_chip.h"

#include "app/state/app_controller.h"
#include "support/app/qt_wait.h"
#include "support/core/content_builder.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/chip.h"
#include "ui/components/dialog.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/progress_ring.h"
#include "ui/components/switch.h"
#include "ui/components/top_bar.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;
using test::ContentBuilder;
using test::StudyRig;
using testing::ElementsAre;

// Two core realms, a Level 4 track with a case study of four questions.
ContentPack studyContent() {
    return ContentBuilder()
        .realm("comms", "Communications")
        .skill("comms.pr", 4)
        .skill("comms.media", 3)
        .realm("brand", "Brand")
        .skill("brand.health", 3)
        .track("l4", ModuleInfo{.level = 4,
                                .credits = 20,
                                .examQuestions = 40,
                                .examMinutes = 80,
                                .outline = "How marketing creates value.",
                                .mandatory = true})
        .skill("l4.value", 6)
        .caseStudy("launch", "comms", {"comms.pr", "comms.pr", "comms.media", "comms.media"})
        .build();
}

QStringList texts(const QWidget& root) {
    QStringList found;
    for (const Label* label : root.findChildren<Label*>()) {
        if (label->isVisibleTo(&root)) {
            found << label->text();
        }
    }
    return found;
}

class LearnPages : public testing::Test {
protected:
    LearnPages() { rig.stack().show(); }

    // Opens the realm page the way the Learn tab does.
    RealmScreen* openRealm(const std::string& id) {
        LearnScreen(rig.context()).openRealm(id);
        return rig.top<RealmScreen>();
    }

    test::ThemePins pins;
    StudyRig rig{studyContent()};
};

// The grid's own width decides: more than 700 px gives two columns of equal
// cards with a 12 px gap between them, otherwise one.
TEST_F(LearnPages, RealmCardsTakeTwoColumnsOnlyAboveSevenHundredPixels) {
    for (const auto& [width, columns] :
         {std::pair{700, 1}, std::pair{701, 2}, std::pair{1000, 2}, std::pair{420, 1}}) {
        SCOPED_TRACE(width);
        CardGrid grid;
        std::vector<QWidget*> cards;
        for (const Realm& realm : rig.controller().content().realms()) {
            cards.push_back(new RealmCard(realm, rig.controller()));
            grid.addCard(cards.back());
        }
        grid.resize(width, 400);
        grid.show();
        QApplication::processEvents();
        EXPECT_EQ(grid.columns(), columns);
        // Cards keep room for their focus ring, so their visible edges sit
        // inside the grid's by that margin, like every control of the page.
        const int visible = cards[0]->width() - 2 * theme::kFocusMargin;
        const int inner = width - 2 * theme::kFocusMargin;
        EXPECT_NEAR(visible, (inner - CardGrid::kGap * (columns - 1)) / columns, 1);
        if (columns == 2) {
            EXPECT_EQ(cards[0]->y(), cards[1]->y());
            const int gap = (cards[1]->x() + theme::kFocusMargin) -
                            (cards[0]->geometry().right() + 1 - theme::kFocusMargin);
            EXPECT_EQ(gap, CardGrid::kGap);
        } else {
            EXPECT_EQ(cards[0]->x(), cards[1]->x());
        }
    }
}

TEST_F(LearnPages, LearnTabFollowsTheWindowWidth) {
    auto* learn = new LearnScreen(rig.context());
    rig.stack().push(learn);
    rig.stack().resize(1100, 760);
    QApplication::processEvents();
    EXPECT_EQ(test::child<CardGrid>(learn, "realmGrid")->columns(), 2);
    rig.stack().resize(700, 760);
    QApplication::processEvents();
    EXPECT_EQ(test::child<CardGrid>(learn, "realmGrid")->columns(), 1);
}

TEST_F(LearnPages, LearnTabShowsRealmsTracksAndLessonProgress) {
    auto* learn = new LearnScreen(rig.context());
    rig.stack().push(learn);
    const QStringList shown = texts(*learn);
    EXPECT_TRUE(shown.contains(QStringLiteral("Skill tree")));
    EXPECT_TRUE(shown.contains(QStringLiteral("CIM Level 4 modules")));
    ASSERT_EQ(test::children<RealmCard>(learn, "realmCard").size(), 3u);
    EXPECT_EQ(test::text(test::children<RealmCard>(learn, "realmCard")[0], "realmProgress"),
              QStringLiteral("0% ready · 0/2 lessons"));

    rig.controller().completeLesson("comms.media", 60s);
    EXPECT_EQ(test::text(test::children<RealmCard>(learn, "realmCard")[0], "realmProgress"),
              QStringLiteral("0% ready · 1/2 lessons"));

    QTest::mouseClick(test::children<RealmCard>(learn, "realmCard")[1], Qt::LeftButton);
    ASSERT_NE(rig.top<RealmScreen>(), nullptr);
    EXPECT_EQ(rig.top<RealmScreen>()->realmId(), "brand");
    EXPECT_EQ(test::child<TopBar>(rig.top<RealmScreen>(), "topBar")->title(),
              QStringLiteral("Brand"));
}

TEST_F(LearnPages, ContentWithoutTracksHasNoModulesSection) {
    StudyRig plain(ContentBuilder().realm("comms").skill("comms.pr").build());
    LearnScreen learn(plain.context());
    EXPECT_EQ(test::childOrNone<CardGrid>(&learn, "moduleGrid"), nullptr);
    EXPECT_FALSE(texts(learn).contains(QStringLiteral("CIM Level 4 modules")));
}

TEST_F(LearnPages, RealmWithoutModuleOffersPractiseThisArea) {
    RealmScreen* realm = openRealm("brand");
    ASSERT_NE(realm, nullptr);
    EXPECT_EQ(test::childOrNone<ModulePanel>(realm, "modulePanel"), nullptr);
    EXPECT_EQ(test::child<Button>(realm, "practiceButton")->text(),
              QStringLiteral("Practise this area"));
    EXPECT_TRUE(test::children<CaseTile>(realm, "caseTile").empty());
    EXPECT_FALSE(texts(*realm).contains(QStringLiteral("Case studies")));

    test::child<Button>(realm, "practiceButton")->click();
    auto* quiz = rig.top<QuizScreen>();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->title(), QStringLiteral("Brand practice"));
    EXPECT_EQ(quiz->questions().size(), 3u);
}

TEST_F(LearnPages, ModulePanelShowsTheModuleAndItsBestExam) {
    UserState stored;
    stored.mocks.push_back(
        MockResult{.date = test::at(2026, 2, 1, 10),
                   .realms = {"l4"},
                   .seconds = 600,
                   .kind = MockKind::module,
                   .sections = {SectionResult{
                       .title = "Track l4", .correct = 3, .total = 4, .passMark = 0.6}}});
    StudyRig withBest(studyContent(), stored);
    withBest.stack().show();
    LearnScreen(withBest.context()).openRealm("l4");
    RealmScreen* realm = withBest.top<RealmScreen>();
    ASSERT_NE(realm, nullptr);
    ModulePanel* panel = test::child<ModulePanel>(realm, "modulePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(test::child<Button>(realm, "practiceButton")->text(),
              QStringLiteral("Quick practice (10 questions)"));
    const QStringList shown = texts(*panel);
    EXPECT_TRUE(shown.contains(QStringLiteral("How marketing creates value.")));
    EXPECT_TRUE(shown.contains(QStringLiteral(
        "CIM grades: Pass 60%, Merit 70%, Distinction 80%. Practice exams use original questions "
        "at CIM's pace of 2 minutes per question.")));
    QStringList chips;
    for (const QAbstractButton* chip : panel->findChildren<QAbstractButton*>()) {
        if (chip != test::child<Switch>(panel, "studyingSwitch") &&
            chip != test::child<Button>(panel, "moduleExamButton")) {
            chips << chip->text();
        }
    }
    EXPECT_THAT(chips, ElementsAre(QStringLiteral("Level 4"), QStringLiteral("20 credits"),
                                   QStringLiteral("Mandatory"),
                                   QStringLiteral("Practice exam: 40 questions · 80 min")));
    EXPECT_EQ(test::child<Switch>(panel, "studyingSwitch")->text(),
              QStringLiteral("I'm studying this module"));
    EXPECT_EQ(test::child<Switch>(panel, "studyingSwitch")->supportingText(),
              QStringLiteral("Adds its questions to your daily review."));
    EXPECT_EQ(test::text(panel, "moduleReadiness"), QStringLiteral("0% ready"));
    EXPECT_EQ(test::text(panel, "moduleBest"), QStringLiteral("Best practice exam: 75% · Merit"));
    // The rig opens no module exams, so the button stays hidden.
    EXPECT_EQ(test::child<Button>(panel, "moduleExamButton")->text(),
              QStringLiteral("Practice module exam · 6 questions"));
    EXPECT_TRUE(test::child<Button>(panel, "moduleExamButton")->isHidden());

    ModulePanel* fresh = test::child<ModulePanel>(openRealm("l4"), "modulePanel");
    EXPECT_EQ(test::text(fresh, "moduleBest"), QStringLiteral("No module exam taken yet."));
}

// On a narrow window the module's chips wrap instead of widening the page.
TEST_F(LearnPages, ModuleChipsWrapOnANarrowWindow) {
    RealmScreen* realm = openRealm("l4");
    rig.stack().resize(1100, 760);
    QApplication::processEvents();
    const auto chips = test::child<ModulePanel>(realm, "modulePanel")->findChildren<Chip*>();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips.front()->y(), chips.back()->y());

    rig.stack().resize(360, 760);
    QApplication::processEvents();
    EXPECT_LE(test::child<ModulePanel>(realm, "modulePanel")->width(), 360);
    EXPECT_GT(chips.back()->y(), chips.front()->y());
    for (const Chip* chip : chips) {
        EXPECT_LE(chip->mapTo(realm, QPoint(chip->width(), 0)).x(), 360);
    }
}

TEST_F(LearnPages, StudyingSwitchIsStoredAndRefreshedInPlace) {
    ModulePanel* panel = test::child<ModulePanel>(openRealm("l4"), "modulePanel");
    Switch* studying = test::child<Switch>(panel, "studyingSwitch");
    EXPECT_FALSE(studying->isChecked());
    studying->click();
    EXPECT_TRUE(rig.controller().isStudying("l4"));
    EXPECT_TRUE(studying->isChecked());
    // A change from elsewhere shows on the same switch.
    rig.controller().setStudying("l4", false);
    EXPECT_EQ(test::child<Switch>(panel, "studyingSwitch"), studying);
    EXPECT_FALSE(studying->isChecked());
}

TEST_F(LearnPages, SkillTilesShowLessonTierRefreshAndMastery) {
    AppController& controller = rig.controller();
    controller.answer(rig.harness.question("comms.pr.q01"), 0, 20s);
    controller.completeLesson("comms.pr", 60s);
    rig.harness.clock.advanceDays(22);
    RealmScreen* realm = openRealm("comms");
    ASSERT_EQ(test::children<SkillTile>(realm, "skillTile").size(), 2u);
    SkillTile* answered = test::children<SkillTile>(realm, "skillTile")[0];
    SkillTile* never = test::children<SkillTile>(realm, "skillTile")[1];

    EXPECT_TRUE(answered->showsNeedsRefresh());
    EXPECT_TRUE(answered->showsLessonDone());
    EXPECT_GT(test::child<Bar>(answered, "masteryBar")->value(), 0.0);

    EXPECT_FALSE(never->showsNeedsRefresh());
    EXPECT_FALSE(never->showsLessonDone());
    EXPECT_EQ(test::child<TierChip>(never, "tierChip")->text(), QStringLiteral("1 · Aware"));
    EXPECT_EQ(test::child<Bar>(never, "masteryBar")->value(), 0.0);

    // Answering again clears the refresh on the tile already showing.
    controller.answer(rig.harness.question("comms.pr.q02"), 0, 20s);
    EXPECT_FALSE(answered->showsNeedsRefresh());
}

TEST_F(LearnPages, CaseTileShowsItsBestRun) {
    RealmScreen* realm = openRealm("comms");
    ASSERT_EQ(test::children<CaseTile>(realm, "caseTile").size(), 1u);
    CaseTile* tile = test::children<CaseTile>(realm, "caseTile")[0];
    EXPECT_TRUE(texts(*realm).contains(QStringLiteral("Case studies")));
    EXPECT_EQ(test::text(tile, "caseDetail"),
              QStringLiteral("Fictional Ltd · 5 min · 4 questions"));
    EXPECT_FALSE(tile->showsBest());

    rig.controller().completeCase("launch", 3);
    EXPECT_TRUE(tile->showsBest());
    EXPECT_EQ(test::text(tile, "caseDetail"),
              QStringLiteral("Fictional Ltd · 5 min · 4 questions · Best 3/4"));
}

TEST_F(LearnPages, CaseStudyPageLeadsToItsQuestionsInItsPlace) {
    RealmScreen* realm = openRealm("comms");
    QTest::mouseClick(test::children<CaseTile>(realm, "caseTile")[0], Qt::LeftButton);
    auto* study = rig.top<CaseStudyScreen>();
    ASSERT_NE(study, nullptr);
    EXPECT_EQ(test::child<TopBar>(study, "topBar")->title(), QStringLiteral("Case study"));
    const QStringList shown = texts(*study);
    EXPECT_TRUE(shown.contains(QStringLiteral("COMMUNICATIONS · 5 MIN")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Case launch")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Scenario.")));
    EXPECT_EQ(test::child<Button>(study, "answerButton")->text(),
              QStringLiteral("Answer the questions (4)"));
    // The page's own title reads a clear step above the bar's.
    const auto* pageTitle = study->findChild<QLabel*>(QStringLiteral("caseTitle"));
    const auto* barTitle =
        test::child<TopBar>(study, "topBar")->findChild<QLabel*>(QStringLiteral("topBarTitle"));
    ASSERT_TRUE(pageTitle != nullptr && barTitle != nullptr);
    EXPECT_GE(pageTitle->font().pixelSize(), barTitle->font().pixelSize() + 4);

    test::child<Button>(study, "answerButton")->click();
    auto* quiz = rig.top<QuizScreen>();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->title(), QStringLiteral("Case launch"));
    EXPECT_EQ(quiz->questions().size(), 4u);
    test::child<TopBar>(quiz, "topBar")->backButton()->click();
    EXPECT_EQ(rig.top<RealmScreen>(), realm);
}

// Escape and Alt+Left go back wherever the back arrow would, also when a
// control inside the page has the focus; a dialog over the page keeps its
// Escape to itself.
TEST_F(LearnPages, EscapeAndAltLeftGoBackLikeTheBackArrow) {
    rig.stack().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.stack()));
    RealmScreen* realm = openRealm("comms");
    realm->openLesson("comms.pr");
    auto* lesson = rig.top<LessonScreen>();
    ASSERT_NE(lesson, nullptr);
    // The page opens with its first control focused, past the back arrow.
    QWidget* inside = lesson->focusWidget();
    ASSERT_NE(inside, nullptr);
    EXPECT_NE(inside, lesson);
    EXPECT_FALSE(test::child<TopBar>(lesson, "topBar")->isAncestorOf(inside));
    QTest::keyClick(inside, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(rig.top<RealmScreen>(), realm);

    realm->openLesson("comms.pr");
    ASSERT_NE(rig.top<LessonScreen>(), nullptr);
    auto* dialog = new Dialog(&rig.stack(), QStringLiteral("Leave the lesson?"));
    Button* stay = dialog->addAction(QStringLiteral("Stay"), Overlay::kDismissed);
    dialog->open();
    QTest::keyClick(stay, Qt::Key_Escape);
    EXPECT_NE(rig.top<LessonScreen>(), nullptr) << "Escape closed the page under a dialog";

    QTest::keyClick(rig.top<LessonScreen>(), Qt::Key_Escape);
    EXPECT_EQ(rig.top<RealmScreen>(), realm);
    QTest::keyClick(realm, Qt::Key_Escape);
    EXPECT_EQ(rig.stack().top(), nullptr);
}

// A line under the top bar shows only while content has scrolled under it.
TEST_F(LearnPages, TopBarGetsADividerOnceContentScrollsUnderIt) {
    rig.stack().resize(700, 360);
    RealmScreen* realm = openRealm("comms");
    QApplication::processEvents();
    auto* line = test::child<TopBar>(realm, "topBar")
                     ->findChild<QWidget*>(QStringLiteral("scrolledUnderLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible());
    auto* body = realm->findChild<PageBody*>();
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->verticalScrollBar()->maximum(), 0);
    body->verticalScrollBar()->setValue(40);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->geometry().bottom(), test::child<TopBar>(realm, "topBar")->height() - 1);
    body->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(line->isVisible());
}

// Completing shows the reward, waits for it to close, then swaps the lesson
// for its check questions; back from those leads to the realm.
TEST_F(LearnPages, CompletingALessonShowsTheRewardThenTheCheckInItsPlace) {
    RealmScreen* realm = openRealm("comms");
    QTest::mouseClick(test::children<SkillTile>(realm, "skillTile")[0], Qt::LeftButton);
    auto* lesson = rig.top<LessonScreen>();
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(test::child<TopBar>(lesson, "topBar")->title(), QStringLiteral("Skill comms.pr"));
    const QStringList shown = texts(*lesson);
    EXPECT_TRUE(shown.contains(QStringLiteral("COMMUNICATIONS · 4 MIN")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Lesson comms.pr")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Key points")));
    EXPECT_FALSE(shown.contains(QStringLiteral("In practice"))); // no example

    rig.holdRewards(true);
    rig.advance(90s);
    test::child<Button>(lesson, "completeLessonButton")->click();
    ASSERT_EQ(rig.rewards().size(), 1u);
    EXPECT_EQ(rig.rewards()[0].title, QStringLiteral("Lesson complete"));
    EXPECT_EQ(rig.rewards()[0].reward.xp, 20);
    EXPECT_EQ(rig.harness.state().unloggedStudySeconds, 90);
    QApplication::processEvents();
    EXPECT_EQ(rig.top<LessonScreen>(), lesson);

    rig.release();
    ASSERT_TRUE(test::waitUntil([&] { return rig.top<QuizScreen>() != nullptr; }));
    auto* check = rig.top<QuizScreen>();
    EXPECT_EQ(check->title(), QStringLiteral("Check yourself"));
    EXPECT_EQ(check->questions().size(), 3u);

    test::child<TopBar>(check, "topBar")->backButton()->click();
    EXPECT_EQ(rig.top<RealmScreen>(), realm);
    EXPECT_TRUE(test::children<SkillTile>(realm, "skillTile")[0]->showsLessonDone());

    // A second completion still rewards, with the smaller XP.
    rig.holdRewards(false);
    realm->openLesson("comms.pr");
    test::child<Button>(rig.top<LessonScreen>(), "completeLessonButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return rig.top<QuizScreen>() != nullptr; }));
    EXPECT_EQ(rig.rewards().back().reward.xp, 5);
    EXPECT_EQ(rig.top<QuizScreen>()->title(), QStringLiteral("Check yourself"));
}

TEST_F(LearnPages, LeavingTheLessonDuringTheRewardOpensNoCheck) {
    RealmScreen* realm = openRealm("comms");
    realm->openLesson("comms.media");
    rig.holdRewards(true);
    test::child<Button>(rig.top<LessonScreen>(), "completeLessonButton")->click();
    test::child<TopBar>(rig.top<LessonScreen>(), "topBar")->backButton()->click();
    rig.release();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(rig.top<RealmScreen>(), realm);
}

TEST_F(LearnPages, PractiseThisSkillOpensEveryQuestionOfTheSkillOverTheLesson) {
    openRealm("comms")->openLesson("comms.pr");
    auto* lesson = rig.top<LessonScreen>();
    test::child<Button>(lesson, "practiseSkillButton")->click();
    auto* quiz = rig.top<QuizScreen>();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->title(), QStringLiteral("Skill comms.pr practice"));
    EXPECT_EQ(quiz->questions().size(), 4u);
    test::child<TopBar>(quiz, "topBar")->backButton()->click();
    EXPECT_EQ(rig.top<LessonScreen>(), lesson);
}

// The realm's page says what to do next: its first lesson, the next lesson
// not done, the skill known least once every lesson is done, and the reviews
// due before anything else; the card follows each change in place.
TEST_F(LearnPages, RealmHeaderSuggestsStartContinueAndReview) {
    RealmScreen* realm = openRealm("comms");
    NextStepCard* next = test::child<NextStepCard>(realm, "nextStepCard");
    ASSERT_TRUE(next->isVisible());
    EXPECT_EQ(test::text(next, "nextStepTitle"), QStringLiteral("Start with: Lesson comms.pr"));
    EXPECT_EQ(test::text(next, "nextStepLine"), QStringLiteral("Skill comms.pr · 4 min read"));
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_NE(rig.top<LessonScreen>(), nullptr);
    EXPECT_EQ(rig.top<LessonScreen>()->skillId(), "comms.pr");
    rig.stack().pop(rig.top<LessonScreen>());

    rig.controller().completeLesson("comms.pr", 60s);
    EXPECT_EQ(test::text(next, "nextStepTitle"), QStringLiteral("Continue: Skill comms.media"));
    EXPECT_EQ(test::text(next, "nextStepLine"),
              QStringLiteral("Next lesson: Lesson comms.media · 4 min read"));

    rig.controller().completeLesson("comms.media", 60s);
    rig.controller().answer(rig.harness.question("comms.media.q01"), 0, 5s);
    EXPECT_EQ(test::text(next, "nextStepTitle"), QStringLiteral("Continue: Skill comms.pr"));
    realm->openNextStep();
    ASSERT_NE(rig.top<QuizScreen>(), nullptr);
    EXPECT_EQ(rig.top<QuizScreen>()->title(), QStringLiteral("Skill comms.pr practice"));
    rig.stack().pop(rig.top<QuizScreen>());

    rig.controller().answer(rig.harness.question("comms.pr.q01"), 1, 5s);
    rig.controller().answer(rig.harness.question("comms.pr.q02"), 1, 5s);
    rig.controller().answer(rig.harness.question("brand.health.q01"), 1, 5s);
    rig.harness.clock.advanceDays(1);
    rig.stack().pop(realm);
    realm = openRealm("comms");
    EXPECT_EQ(test::text(test::child<NextStepCard>(realm, "nextStepCard"), "nextStepTitle"),
              QStringLiteral("Review 2 due"));
    realm->openNextStep();
    auto* review = rig.top<QuizScreen>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->title(), QStringLiteral("Communications review"));
    std::vector<std::string> asked;
    for (const Question& question : review->questions()) {
        asked.push_back(question.id);
    }
    EXPECT_THAT(asked, testing::UnorderedElementsAre("comms.pr.q01", "comms.pr.q02"));
}

// The Learn tab offers the skill studied last once there is one, and opens
// its lesson.
TEST_F(LearnPages, LearnTabContinuesWithTheSkillStudiedLast) {
    auto* learn = new LearnScreen(rig.context());
    rig.stack().push(learn);
    NextStepCard* card = test::child<NextStepCard>(learn, "continueCard");
    EXPECT_FALSE(card->isVisible());

    rig.controller().answer(rig.harness.question("brand.health.q01"), 0, 5s);
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(test::text(card, "nextStepOverline"), QStringLiteral("Continue where you left off"));
    EXPECT_EQ(test::text(card, "nextStepTitle"), QStringLiteral("Skill brand.health"));
    const Tier tier = rig.controller().tierOf("brand.health");
    EXPECT_EQ(test::text(card, "nextStepLine"),
              QStringLiteral("Brand · ") + QString::number(position(tier)) + QStringLiteral(" · ") +
                  QString::fromUtf8(label(tier).data()));
    const int cardTop = card->mapTo(learn, QPoint()).y();
    for (RealmCard* realm : test::children<RealmCard>(learn, "realmCard")) {
        EXPECT_LT(cardTop, realm->mapTo(learn, QPoint()).y());
    }

    rig.harness.clock.advanceSeconds(60);
    rig.controller().answer(rig.harness.question("comms.media.q02"), 0, 5s);
    EXPECT_EQ(test::text(card, "nextStepTitle"), QStringLiteral("Skill comms.media"));
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_NE(rig.top<LessonScreen>(), nullptr);
    EXPECT_EQ(rig.top<LessonScreen>()->skillId(), "comms.media");
}

// On the shipped content, the summary of a lesson's check offers the realm's
// next lesson, and once the realm's lessons are all done the next realm's first.
TEST(LearnPagesShipped, NextLessonNamesTheRealmsNextLessonThenTheNextRealms) {
    test::ThemePins pins;
    StudyRig rig(test::shippedContent());
    rig.stack().show();
    const ContentPack& content = rig.controller().content();
    const Realm& first = content.realms()[0];
    ASSERT_GE(first.skills.size(), 2u);
    const auto finish = [](QuizScreen* quiz) {
        while (!quiz->isFinished()) {
            test::children<OptionButton>(quiz, "optionButton").front()->click();
            test::child<Button>(quiz, "nextButton")->click();
        }
    };

    auto* learn = new LearnScreen(rig.context());
    rig.stack().push(learn);
    learn->openRealm(first.id);
    rig.top<RealmScreen>()->openLesson(first.skills[0].id);
    test::child<Button>(rig.top<LessonScreen>(), "completeLessonButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return rig.top<QuizScreen>() != nullptr; }));
    QuizScreen* check = rig.top<QuizScreen>();
    finish(check);
    auto* nextLesson = test::child<Button>(check, "nextLesson");
    EXPECT_EQ(nextLesson->text(), QStringLiteral("Next lesson: ") +
                                      QString::fromStdString(first.skills[1].lesson.title));
    nextLesson->click();
    ASSERT_NE(rig.top<LessonScreen>(), nullptr);
    EXPECT_EQ(rig.top<LessonScreen>()->skillId(), first.skills[1].id);
    rig.stack().pop(rig.top<LessonScreen>());
    EXPECT_NE(rig.top<RealmScreen>(), nullptr) << "the lesson took the check's place";

    for (const Skill& skill : first.skills) {
        rig.controller().completeLesson(skill.id, 60s);
    }
    rig.top<RealmScreen>()->openPractice();
    QuizScreen* practice = rig.top<QuizScreen>();
    finish(practice);
    EXPECT_EQ(test::child<Button>(practice, "nextLesson")->text(),
              QStringLiteral("Next lesson: ") +
                  QString::fromStdString(content.realms()[1].skills[0].lesson.title));
}

// With the full shipped content under it, an answer leaves the pages under the
// quiz alone: they only note that they are stale and refresh in place when
// they show again. (How fast feedback shows is measured by the benchmarks.)
TEST(LearnPagesShipped, AnswerLeavesThePagesUnderneathInPlace) {
    test::ThemePins pins;
    StudyRig rig(test::shippedContent());
    rig.stack().show();
    auto* learn = new LearnScreen(rig.context());
    rig.stack().push(learn);
    learn->openRealm(rig.controller().content().realms().front().id);
    RealmScreen* realm = rig.top<RealmScreen>();
    const std::vector<SkillTile*> tiles = test::children<SkillTile>(realm, "skillTile");
    realm->openPractice();
    auto* quiz = rig.top<QuizScreen>();
    ASSERT_FALSE(quiz->questions().empty());

    test::children<OptionButton>(quiz, "optionButton").front()->click();
    test::child<Button>(quiz, "nextButton")->click();
    QApplication::processEvents();
    test::children<OptionButton>(quiz, "optionButton").front()->click();
    QApplication::processEvents();
    EXPECT_TRUE(quiz->picked());

    test::child<TopBar>(quiz, "topBar")->backButton()->click();
    EXPECT_EQ(rig.top<RealmScreen>(), realm);
    EXPECT_EQ(test::children<SkillTile>(realm, "skillTile"),
              tiles); // refreshed in place, not rebuilt
}

} // namespace
