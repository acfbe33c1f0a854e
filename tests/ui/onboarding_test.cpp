#include "ui/onboarding/onboarding_screen.h"
#include "ui/page/page_stack.h"

#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/dropdown.h"
#include "ui/components/radio_row.h"
#include "ui/components/slider.h"
#include "ui/components/switch.h"
#include "ui/components/text_field.h"
#include "ui/onboarding/reveal_box.h"
#include "ui/page/page_context.h"
#include "ui/profile/membership_fields.h"

#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/theme_pins.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gmock/gmock.h>

namespace orvanta {
namespace {

using testing::IsSupersetOf;

class Onboarding : public testing::Test {
protected:
    OnboardingScreen& open() {
        _screen = new OnboardingScreen(_context, &_window);
        _layout->addWidget(_screen);
        _window.resize(700, 900);
        _window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_window));
        return *_screen;
    }
    template <typename T> T* find(const char* name) {
        auto* found = _screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList texts(const char* pageName) {
        QStringList all;
        for (const QLabel* label : find<QWidget>(pageName)->findChildren<QLabel*>()) {
            all << label->text();
        }
        return all;
    }
    void next() {
        QTest::mouseClick(test::child<Button>(_screen, "onboardingNext"), Qt::LeftButton);
    }

    test::ThemePins _pins{Brightness::light, true};
    // A Thursday in June.
    test::AppRig _rig{test::at(2025, 6, 12, 8, 0)};
    PageStack _pages;
    PageContext _context{.controller = _rig.controller(), .navigator = _pages, .showReward = {}};
    QWidget _window;
    QVBoxLayout* _layout = new QVBoxLayout(&_window);
    OnboardingScreen* _screen = nullptr;
};

TEST_F(Onboarding, ThreePagesWithoutCloudSyncEachWithItsButtonsAndProgress) {
    OnboardingScreen& screen = open();
    ASSERT_EQ(screen.pageCount(), 3);
    struct Expected {
        OnboardingScreen::Page page;
        const char* main;
        bool back;
    };
    const Expected pages[] = {
        {OnboardingScreen::Page::welcome, "Begin my quest", false},
        {OnboardingScreen::Page::profile, "Next", true},
        {OnboardingScreen::Page::habit, "Start", true},
    };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(screen.page(), pages[index].page);
        EXPECT_EQ(test::child<Button>(&screen, "onboardingNext")->text(),
                  QString::fromLatin1(pages[index].main));
        EXPECT_EQ(test::child<Button>(&screen, "onboardingBack")->isVisible(), pages[index].back);
        EXPECT_DOUBLE_EQ(test::child<Bar>(&screen, "onboardingProgress")->value(),
                         (index + 1) / 3.0);
        // Everything fits this window: no page scrolls.
        for (const QScrollArea* area : screen.findChildren<QScrollArea*>()) {
            if (area->isVisible()) {
                EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
            }
        }
        if (index < 2) {
            next();
        }
    }
    QTest::mouseClick(test::child<Button>(&screen, "onboardingBack"), Qt::LeftButton);
    EXPECT_EQ(screen.page(), OnboardingScreen::Page::profile);
    EXPECT_FALSE(_rig.controller().state().profile.onboarded);
}

// On a tall window the buttons sit under the page's content, not at the
// window's foot with empty space between.
TEST_F(Onboarding, TheButtonsFollowThePageOnATallWindow) {
    OnboardingScreen& screen = open();
    _window.resize(700, 1600);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        QApplication::processEvents();
        QApplication::processEvents();
        const QScrollArea* shown = nullptr;
        for (const QScrollArea* area : screen.findChildren<QScrollArea*>()) {
            if (area->isVisible()) {
                shown = area;
            }
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->verticalScrollBar()->maximum(), 0);
        const int pageBottom = shown->mapTo(&_window, QPoint(0, shown->height())).y();
        const int buttonTop =
            test::child<Button>(&screen, "onboardingNext")->mapTo(&_window, QPoint(0, 0)).y();
        EXPECT_GE(buttonTop, pageBottom);
        EXPECT_LE(buttonTop - pageBottom, theme::kSpace24);
        EXPECT_LT(buttonTop, 1600 - 400);
        if (index < 2) {
            next();
        }
    }
}

TEST_F(Onboarding, PagesSayWhatTheyOffer) {
    open();
    EXPECT_THAT(
        texts("welcomePage"),
        IsSupersetOf({
            QStringLiteral("Orvanta"),
            QStringLiteral("Your quest to become a Chartered Marketer."),
            QStringLiteral("Learn"),
            QStringLiteral("Level up 36 skills across 8 capability areas with bite-sized lessons "
                           "and smart review."),
            QStringLiteral("Log"),
            QStringLiteral("Track your 35 CPD hours a year against CIM's rules, with reflections "
                           "and evidence."),
            QStringLiteral("Prove"),
            QStringLiteral("Practise for the Chartered Marketer assessment and see your "
                           "readiness."),
            QStringLiteral("Independent study app. Not affiliated with or endorsed by CIM."),
        }));
    EXPECT_THAT(texts("profilePage"),
                IsSupersetOf({QStringLiteral("About you"),
                              QStringLiteral("This sets up your eligibility check and CPD year. "
                                             "You can change it later."),
                              QStringLiteral("Years of marketing experience: 3"),
                              QStringLiteral("Associate (ACIM) is likely")}));
    EXPECT_THAT(texts("habitPage"),
                IsSupersetOf({QStringLiteral("Your study habit"),
                              QStringLiteral("Busy week? Pick what's realistic. Consistency beats "
                                             "cramming."),
                              QStringLiteral("Days per week: 3")}));
    auto* level7 = find<Switch>("level7Switch");
    EXPECT_EQ(level7->text(), QStringLiteral("I hold a Level 7 marketing qualification"));
    EXPECT_EQ(level7->supportingText(),
              QStringLiteral("e.g. CIM Level 7 or a marketing master's; this exempts you from the "
                             "assessment."));
    EXPECT_EQ(find<RadioRow>("dailyChoice")->supportingText(),
              QStringLiteral("A few minutes every day. A free streak freeze each week covers a "
                             "missed day."));
    EXPECT_EQ(find<RadioRow>("weeklyChoice")->supportingText(),
              QStringLiteral("Study a set number of days each week. Great for busy "
                             "professionals."));

    auto* grade = find<Dropdown>("gradeField");
    QStringList grades;
    for (int i = 0; i < grade->count(); ++i) {
        grades << grade->itemText(i);
    }
    EXPECT_EQ(grades, (QStringList{
                          QStringLiteral("Not a CIM member yet"),
                          QStringLiteral("Affiliate / Student"), QStringLiteral("Associate (ACIM)"),
                          QStringLiteral("Member (MCIM)"), QStringLiteral("Fellow (FCIM)")}));
    auto* joined = find<Dropdown>("joinedField");
    ASSERT_EQ(joined->count(), 32);
    EXPECT_EQ(joined->itemText(0), QStringLiteral("Not sure"));
    EXPECT_EQ(joined->itemText(1), QStringLiteral("2025"));
    EXPECT_EQ(joined->itemText(31), QStringLiteral("1995"));
}

TEST_F(Onboarding, ExperienceHintFollowsTheYears) {
    const std::pair<int, const char*> cases[] = {
        {0, "Affiliate for now; Associate needs about 2 years in a marketing role"},
        {1, "Affiliate for now; Associate needs about 2 years in a marketing role"},
        {2, "Associate (ACIM) is likely"},
        {4, "Associate (ACIM) is likely"},
        {5, "Member (MCIM) is likely"},
        {14, "Member (MCIM) is likely"},
        {15, "Fellow (FCIM) may be possible"},
        {25, "Fellow (FCIM) may be possible"},
    };
    for (const auto& [years, hint] : cases) {
        EXPECT_EQ(ExperienceField::hint(years), QString::fromLatin1(hint)) << years;
    }
}

TEST_F(Onboarding, StartBuildsTheProfileFromTheChoicesAndKeepsTheWeeklyTargetInDailyMode) {
    open();
    next();
    find<OutlinedTextField>("nameField")->setText(QStringLiteral("  Priya Shah \t"));
    auto* grade = find<Dropdown>("gradeField");
    auto* joined = find<Dropdown>("joinedField");
    auto* renewal = find<Dropdown>("renewalField");
    EXPECT_FALSE(joined->isVisible());
    // The renewal month opens on the current month.
    EXPECT_EQ(renewal->currentData().toInt(), 6);
    grade->setCurrentIndex(grade->findData(static_cast<int>(MembershipGrade::member)));
    EXPECT_TRUE(joined->isVisible());
    joined->setCurrentIndex(joined->findData(2019));
    renewal->setCurrentIndex(renewal->findData(9));
    find<Slider>("yearsSlider")->setValue(7);
    EXPECT_EQ(find<QLabel>("yearsText")->text(),
              QStringLiteral("Years of marketing experience: 7"));
    EXPECT_EQ(find<QLabel>("yearsHint")->text(), QStringLiteral("Member (MCIM) is likely"));
    QTest::mouseClick(find<Switch>("level7Switch"), Qt::LeftButton);
    next();

    auto* days = find<Slider>("daysSlider");
    EXPECT_FALSE(days->isVisible());
    QTest::mouseClick(find<RadioRow>("weeklyChoice"), Qt::LeftButton);
    ASSERT_TRUE(days->isVisible());
    days->setValue(5);
    EXPECT_EQ(find<QLabel>("daysText")->text(), QStringLiteral("Days per week: 5"));
    QTest::mouseClick(find<RadioRow>("dailyChoice"), Qt::LeftButton);
    EXPECT_FALSE(days->isVisible());
    next();

    const UserState& state = _rig.controller().state();
    ASSERT_TRUE(state.profile.onboarded);
    EXPECT_EQ(state.profile.name, "Priya Shah");
    EXPECT_EQ(state.profile.grade, MembershipGrade::member);
    EXPECT_EQ(state.profile.yearsExperience, 7);
    EXPECT_EQ(state.profile.renewalMonth, 9);
    EXPECT_EQ(state.profile.memberSince, test::at(2019, 9, 1));
    EXPECT_TRUE(state.profile.hasLevel7);
    EXPECT_FALSE(state.profile.assessmentPassed);
    EXPECT_EQ(state.streak.mode, StreakMode::daily);
    EXPECT_EQ(state.streak.weeklyTarget, 5);
}

TEST_F(Onboarding, GradeSetBackToNoneHidesTheJoinYearAndDropsThePickedYear) {
    open();
    next();
    auto* grade = find<Dropdown>("gradeField");
    auto* joined = find<Dropdown>("joinedField");
    grade->setCurrentIndex(grade->findData(static_cast<int>(MembershipGrade::fellow)));
    joined->setCurrentIndex(joined->findData(2010));
    grade->setCurrentIndex(grade->findData(static_cast<int>(MembershipGrade::none)));
    EXPECT_FALSE(joined->isVisible());
    next();
    next();

    const Profile& profile = _rig.controller().state().profile;
    EXPECT_EQ(profile.grade, MembershipGrade::none);
    EXPECT_EQ(profile.memberSince, std::nullopt);
    EXPECT_EQ(profile.renewalMonth, 6);
    EXPECT_EQ(profile.name, "");
    EXPECT_EQ(_rig.controller().state().streak.weeklyTarget, 3);
}

TEST_F(Onboarding, ReducedMotionDrawsTheWelcomePageAtOnce) {
    open();
    ASSERT_EQ(test::children<RevealBox>(_screen, "welcomeReveal").size(), 5u);
    for (const RevealBox* reveal : test::children<RevealBox>(_screen, "welcomeReveal")) {
        EXPECT_DOUBLE_EQ(reveal->revealed(), 1.0);
        EXPECT_EQ(reveal->graphicsEffect(), nullptr);
    }
}

TEST(OnboardingMotion, WelcomeItemsRevealInTurnOverTheEntrance) {
    test::ThemePins pins{Brightness::light, false};
    test::AppRig rig;
    PageStack pages;
    OnboardingScreen screen(
        PageContext{.controller = rig.controller(), .navigator = pages, .showReward = {}});
    screen.resize(700, 900);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QVariantAnimation* entrance = test::child<QVariantAnimation>(&screen, "welcomeEntrance");
    entrance->pause();
    const std::vector<RevealBox*> reveals = test::children<RevealBox>(&screen, "welcomeReveal");

    entrance->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(reveals.front()->revealed(), 0.0);
    // Halfway (0.5): the title (from 0.3) and the tagline (from 0.4) are on
    // their way, the first feature row (from 0.5) not yet, the last not at all.
    entrance->setCurrentTime(1100);
    EXPECT_GT(reveals[0]->revealed(), reveals[1]->revealed());
    EXPECT_GT(reveals[1]->revealed(), 0.0);
    EXPECT_DOUBLE_EQ(reveals[2]->revealed(), 0.0);
    EXPECT_DOUBLE_EQ(reveals[4]->revealed(), 0.0);
    entrance->setCurrentTime(entrance->duration());
    for (const RevealBox* reveal : reveals) {
        EXPECT_DOUBLE_EQ(reveal->revealed(), 1.0);
    }
}

} // namespace
} // namespace orvanta
