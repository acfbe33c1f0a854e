#include "ui/profile/badge_tile.h"
#include "ui/profile/career_ladder.h"
#include "ui/profile/membership_fields.h"
#include "ui/profile/profile_screen.h"

#include "app/state/app_controller.h"
#include "core/domain/cpd.h"
#include "support/app/qt_wait.h"
#include "support/core/content_builder.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"
#include "ui/components/dialog.h"
#include "ui/components/dropdown.h"
#include "ui/components/label.h"
#include "ui/components/list_tile.h"
#include "ui/components/section_title.h"
#include "ui/components/segmented_button.h"
#include "ui/components/slider.h"
#include "ui/components/switch.h"
#include "ui/components/text_field.h"
#include "ui/onboarding/onboarding_screen.h"
#include "ui/quest/hero_card.h"
#include "ui/quest/quest_screen.h"
#include "ui/shell/home_shell.h"
#include "ui/window/main_window.h"
#include "ui/window/root_page.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;
using test::StudyRig;

UserState onboardedAda() {
    UserState state;
    state.profile.name = "Ada";
    state.profile.onboarded = true;
    return state;
}

class ProfilePage : public testing::Test {
protected:
    explicit ProfilePage(UserState stored = onboardedAda())
        : rig(test::ContentBuilder().realm("comms").skill("comms.pr").build(), std::move(stored)) {
        rig.stack().show();
    }

    ProfileScreen* open() {
        auto* page = new ProfileScreen(rig.context());
        rig.stack().push(page);
        QApplication::processEvents();
        return page;
    }

    const Profile& profile() { return rig.controller().state().profile; }

    // Closes a dialog through the button with that text.
    static void press(Dialog* dialog, const QString& text) {
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    test::ThemePins pins;
    StudyRig rig;
};

class ProfileAt600Xp : public ProfilePage {
protected:
    static UserState at600() {
        UserState state = onboardedAda();
        state.xp = 600;
        return state;
    }
    ProfileAt600Xp()
        : ProfilePage(at600()) {}
};

TEST_F(ProfileAt600Xp, LadderShowsTheCurrentRankGoldLowerOnesPassedHigherOnesLocked) {
    CareerLadder* ladder = test::child<CareerLadder>(open(), "careerLadder");
    ASSERT_EQ(ladder->name(2), QStringLiteral("Marketing Executive"));
    EXPECT_EQ(ladder->threshold(2), QStringLiteral("600 XP"));
    EXPECT_EQ(ladder->look(2), CareerLadder::Look::current);
    EXPECT_TRUE(ladder->isHeavy(2));
    for (std::size_t lower : {0u, 1u}) {
        EXPECT_EQ(ladder->look(lower), CareerLadder::Look::passed) << lower;
        EXPECT_FALSE(ladder->isHeavy(lower));
    }
    for (std::size_t higher = 3; higher < 8; ++higher) {
        EXPECT_EQ(ladder->look(higher), CareerLadder::Look::locked) << higher;
    }
    // The list runs from the top rank down.
    const auto rows = ladder->findChildren<QLabel*>(QStringLiteral("rankName"));
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.front()->text(), QStringLiteral("Chief Marketing Officer"));
    EXPECT_EQ(rows.back()->text(), QStringLiteral("Marketing Intern"));
}

class ProfileWithBadges : public ProfilePage {
protected:
    static UserState withBadges() {
        UserState state = onboardedAda();
        state.badges.set("first_lesson", "2026-03-01T10:00:00");
        state.badges.set("from_a_newer_app", "2026-03-01T10:00:00");
        return state;
    }
    ProfileWithBadges()
        : ProfilePage(withBadges()) {}
};

TEST_F(ProfileWithBadges, BadgesCountEveryHeldIdAndAnnounceNameStateAndHowToEarn) {
    ProfileScreen* page = open();
    // A badge from another device that this table lacks still counts.
    EXPECT_EQ(test::child<SectionTitle>(page, "badgesTitle")->text(),
              QStringLiteral("Badges (2/16)"));
    ASSERT_EQ(test::children<BadgeTile>(page, "badgeTile").size(), 16u);
    int gold = 0;
    for (BadgeTile* tile : test::children<BadgeTile>(page, "badgeTile")) {
        gold += tile->isEarned() ? 1 : 0;
        EXPECT_EQ(tile->accessibleDescription(), tile->description());
        EXPECT_TRUE(tile->focusPolicy() & Qt::TabFocus);
    }
    EXPECT_EQ(gold, 1);
    BadgeTile* first = test::children<BadgeTile>(page, "badgeTile")[0];
    EXPECT_EQ(first->accessibleName(), QStringLiteral("First Steps, earned"));
    EXPECT_EQ(first->accessibleDescription(), QStringLiteral("Finish your first lesson."));
    EXPECT_EQ(test::children<BadgeTile>(page, "badgeTile")[1]->accessibleName(),
              QStringLiteral("Explorer, not earned yet"));
}

TEST_F(ProfilePage, NameDialogSavesTrimmedTextCancelKeepsAndOnlySpacesLeaveItEmpty) {
    ProfileScreen* page = open();
    QuestScreen quest(rig.context());
    quest.show();
    EXPECT_EQ(test::child<ListTile>(page, "nameTile")->subtitle(), QStringLiteral("Ada"));

    QPointer<Dialog> dialog = page->openNameDialog();
    auto* field = dialog->findChild<OutlinedTextField*>(QStringLiteral("nameDialogField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Ada"));
    EXPECT_EQ(page->window()->focusWidget(), field->lineEdit());
    field->setText(QStringLiteral("Someone else"));
    press(dialog, QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.isNull() || dialog->isClosing());
    EXPECT_EQ(profile().name, "Ada");

    dialog = page->openNameDialog();
    field = dialog->findChild<OutlinedTextField*>(QStringLiteral("nameDialogField"));
    field->setText(QStringLiteral("  Grace Hopper \t"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return profile().name == "Grace Hopper"; }));
    EXPECT_EQ(test::child<ListTile>(page, "nameTile")->subtitle(), QStringLiteral("Grace Hopper"));

    dialog = page->openNameDialog();
    dialog->findChild<OutlinedTextField*>(QStringLiteral("nameDialogField"))
        ->setText(QStringLiteral("   "));
    press(dialog, QStringLiteral("Save"));
    ASSERT_TRUE(test::waitUntil([&] { return profile().name.empty(); }));
    EXPECT_EQ(test::child<ListTile>(page, "nameTile")->subtitle(), QStringLiteral("Not set"));
    EXPECT_EQ(test::text(test::child<HeroCard>(&quest, "heroCard"), "heroGreeting"),
              QStringLiteral("Hi Marketer"));
}

TEST_F(ProfilePage, SwitchesAndDropDownsEachChangeOneFieldAndFollowChangesFromElsewhere) {
    ProfileScreen* page = open();
    QuestScreen quest(rig.context());
    quest.show();
    QTest::mouseClick(test::child<Switch>(page, "level7Switch"), Qt::LeftButton);
    EXPECT_TRUE(profile().hasLevel7);
    QTest::keyClick(test::child<Switch>(page, "assessmentSwitch"), Qt::Key_Space);
    EXPECT_TRUE(profile().assessmentPassed);
    QTest::mouseClick(test::child<Switch>(page, "charteredSwitch"), Qt::LeftButton);
    EXPECT_TRUE(profile().charteredConfirmed);
    EXPECT_EQ(test::text(test::child<HeroCard>(&quest, "heroCard"), "heroTitle"),
              QStringLiteral("Chartered Marketer"));

    test::child<Dropdown>(page, "gradeField")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(test::child<Dropdown>(page, "gradeField"), Qt::Key_Down);
    EXPECT_EQ(profile().grade, MembershipGrade::affiliate);

    // A change from another device shows at once, drop-downs and switches too.
    Json document = rig.controller().state().toJson();
    document["profile"]["grade"] = "fellow";
    document["profile"]["l7"] = false;
    ASSERT_TRUE(rig.controller().applySynced(document));
    EXPECT_EQ(test::child<Dropdown>(page, "gradeField")->currentText(),
              QString::fromUtf8(std::string(label(MembershipGrade::fellow)).c_str()));
    EXPECT_FALSE(test::child<Switch>(page, "level7Switch")->isChecked());
    EXPECT_EQ(profile().grade, MembershipGrade::fellow);
}

TEST_F(ProfilePage, YearJoinedFollowsTheGradeAndTheRenewalMonth) {
    ProfileScreen* page = open();
    EXPECT_FALSE(test::child<JoinedYearField>(page, "joinedField")->isVisible());
    test::child<Dropdown>(page, "gradeField")
        ->setCurrentIndex(test::child<Dropdown>(page, "gradeField")
                              ->findData(static_cast<int>(MembershipGrade::member)));
    ASSERT_TRUE(test::child<JoinedYearField>(page, "joinedField")->isVisible());
    EXPECT_EQ(test::child<JoinedYearField>(page, "joinedField")->currentText(),
              QStringLiteral("Not sure"));
    EXPECT_EQ(test::child<JoinedYearField>(page, "joinedField")->count(),
              membership::kYearsShown + 1);

    test::child<JoinedYearField>(page, "joinedField")
        ->setCurrentIndex(test::child<JoinedYearField>(page, "joinedField")->findData(2019));
    ASSERT_TRUE(profile().memberSince.has_value());
    EXPECT_EQ(profile().memberSince->date(), (Date{2019, 1, 1}));
    // Member since is the first day of the renewal month in the year of joining.
    test::child<Dropdown>(page, "renewalField")
        ->setCurrentIndex(test::child<Dropdown>(page, "renewalField")->findData(9));
    EXPECT_EQ(profile().memberSince->date(), (Date{2019, 9, 1}));
    EXPECT_EQ(profile().renewalMonth, 9);

    test::child<Dropdown>(page, "gradeField")
        ->setCurrentIndex(test::child<Dropdown>(page, "gradeField")
                              ->findData(static_cast<int>(MembershipGrade::none)));
    EXPECT_FALSE(test::child<JoinedYearField>(page, "joinedField")->isVisible());
    EXPECT_FALSE(profile().memberSince.has_value());
}

TEST_F(ProfilePage, RenewalMonthMovesEntriesIntoTheMatchingCpdYear) {
    ProfileScreen* page = open();
    CpdEntry february;
    february.id = "feb";
    february.title = "Webinar";
    february.type = "informal";
    february.hours = 2;
    february.date = test::at(2026, 2, 10, 12, 0);
    february.reflection = "What I learned.";
    rig.controller().addCpdEntry(february);
    EXPECT_EQ(CpdYear::containing(february.date, profile().renewalMonth).label(),
              "Jan 2026 \u2013 Dec 2026");
    EXPECT_EQ(test::child<Dropdown>(page, "renewalField")->currentText(),
              QStringLiteral("January"));

    test::child<Dropdown>(page, "renewalField")->setCurrentIndex(3);
    EXPECT_EQ(profile().renewalMonth, 4);
    EXPECT_EQ(CpdYear::containing(february.date, profile().renewalMonth).label(),
              "Apr 2025 \u2013 Mar 2026");
    // Early March 2026 lies in that year too: the entry now counts for it.
    EXPECT_EQ(rig.controller().currentCpdYear().label(), "Apr 2025 \u2013 Mar 2026");
    ASSERT_EQ(rig.controller().cpdSummary().entries.size(), 1u);
    EXPECT_EQ(rig.controller().cpdSummary().entries.front().id, "feb");
}

TEST_F(ProfilePage, WeeklyGoalKeepsTheStoredTargetAndTheSliderSavesEachStep) {
    ProfileScreen* page = open();
    EXPECT_FALSE(test::child<Slider>(page, "daysSlider")->isVisible());
    EXPECT_EQ(test::text(page, "bestStreak"),
              QStringLiteral("Best streak: 0. You get one free streak freeze each week (hold up "
                             "to 2)."));
    QTest::mouseClick(test::child<SegmentedButton>(page, "modeChoice")->segment(1), Qt::LeftButton);
    EXPECT_EQ(rig.controller().state().streak.mode, StreakMode::weekly);
    EXPECT_EQ(rig.controller().state().streak.weeklyTarget, 3);
    ASSERT_TRUE(test::child<Slider>(page, "daysSlider")->isVisible());
    EXPECT_EQ(test::child<Slider>(page, "daysSlider")->value(), 3);
    EXPECT_EQ(test::child<Label>(page, "daysText")->text(),
              QStringLiteral("Study days per week: 3"));

    std::vector<std::int64_t> saved;
    QObject::connect(&rig.controller(), &AppController::changed, page,
                     [&] { saved.push_back(rig.controller().state().streak.weeklyTarget); });
    test::child<Slider>(page, "daysSlider")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(test::child<Slider>(page, "daysSlider"), Qt::Key_Right);
    QTest::keyClick(test::child<Slider>(page, "daysSlider"), Qt::Key_Right);
    EXPECT_EQ(saved, (std::vector<std::int64_t>{4, 5}));
    EXPECT_EQ(test::child<Label>(page, "daysText")->text(),
              QStringLiteral("Study days per week: 5"));

    QTest::keyClick(test::child<SegmentedButton>(page, "modeChoice")->segment(1), Qt::Key_Left);
    EXPECT_EQ(rig.controller().state().streak.mode, StreakMode::daily);
    EXPECT_EQ(rig.controller().state().streak.weeklyTarget, 5);
    EXPECT_FALSE(test::child<Slider>(page, "daysSlider")->isVisible());
}

TEST_F(ProfilePage, CancellingTheResetKeepsEverything) {
    ProfileScreen* page = open();
    rig.controller().completeLesson("comms.pr", 60s);
    const UserState before = rig.controller().state();

    QTest::mouseClick(test::child<ListTile>(page, "resetTile"), Qt::LeftButton);
    auto* dialog = rig.stack().window()->findChild<Dialog*>(QStringLiteral("resetDialog"));
    ASSERT_NE(dialog, nullptr);
    press(dialog, QStringLiteral("Cancel"));
    QPointer<Dialog> again = page->openResetDialog();
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_TRUE(again.isNull() || again->isClosing());
    EXPECT_EQ(rig.controller().state(), before);
}

// Tab alone reaches every control of the page, badges included.
TEST_F(ProfilePage, TabReachesEveryControl) {
    ProfileScreen* page = open();
    rig.stack().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.stack()));
    rig.controller().updateProfile([](Profile& p) { p.grade = MembershipGrade::member; });
    rig.controller().setStreakMode(StreakMode::weekly, 3);
    test::children<BadgeTile>(page, "badgeTile").front()->setFocus(Qt::TabFocusReason);
    QStringList reached;
    for (int i = 0; i < 80; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        reached << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(reached.count(QStringLiteral("badgeTile")) >= 16, true);
    for (const char* name :
         {"nameTile", "gradeField", "yearsSlider", "renewalField", "joinedField", "level7Switch",
          "assessmentSwitch", "charteredSwitch", "daysSlider", "resetTile"}) {
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(QApplication::focusWidget()->window(), page->window());
}

class ProfileInTheWindow : public testing::Test {
protected:
    ProfileInTheWindow() {
        _rig.onboard();
        _app.resize(1100, 760);
        _app.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_app));
    }

    HomeShell* shell() { return test::homeShell(&_app); }
    ProfileScreen* profilePage() {
        return qobject_cast<ProfileScreen*>(shell()->page(HomeShell::profile));
    }
    QuestScreen* questPage() { return qobject_cast<QuestScreen*>(shell()->page(HomeShell::quest)); }

    test::ThemePins _pins;
    test::AppRig _rig;
    MainWindow _app{_rig.controller()};
};

TEST_F(ProfileInTheWindow, YearsOfExperienceChangeTheAdviceOnQuestAtOnce) {
    ASSERT_NE(profilePage(), nullptr);
    ASSERT_NE(questPage(), nullptr);
    shell()->selectTab(HomeShell::profile);
    Slider* years = test::child<Slider>(
        test::child<ExperienceField>(profilePage(), "experienceField"), "yearsSlider");
    years->setFocus(Qt::TabFocusReason);
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(years, Qt::Key_Right);
    }
    EXPECT_EQ(_rig.controller().state().profile.yearsExperience, 15);
    EXPECT_EQ(profilePage()->findChild<QLabel*>(QStringLiteral("yearsHint"))->text(),
              QStringLiteral("Fellow (FCIM) may be possible"));

    shell()->selectTab(HomeShell::quest);
    EXPECT_EQ(test::child<PathCard>(questPage(), "pathCard")->details().front(),
              QStringLiteral("Apply to CIM with your CV or LinkedIn profile. Based on 15 years of "
                             "experience: Fellow (FCIM) may be possible."));
}

TEST_F(ProfileInTheWindow, DeleteEverythingBringsBackTheFirstRunPages) {
    shell()->selectTab(HomeShell::profile);
    QTest::keyClick(test::child<ListTile>(profilePage(), "resetTile"), Qt::Key_Space);
    auto* dialog = _app.findChild<Dialog*>(QStringLiteral("resetDialog"));
    ASSERT_NE(dialog, nullptr);
    auto* erase = dialog->findChild<QAbstractButton*>(QStringLiteral("deleteEverything"));
    ASSERT_NE(erase, nullptr);
    QTest::mouseClick(erase, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil(
        [this] { return test::rootPage(&_app)->kind() == RootPage::Kind::onboarding; }));
    EXPECT_NE(qobject_cast<OnboardingScreen*>(test::currentPage(&_app)), nullptr);
    EXPECT_FALSE(_rig.controller().state().profile.onboarded);
    EXPECT_EQ(_rig.controller().state().profile.name, "");
}

} // namespace
