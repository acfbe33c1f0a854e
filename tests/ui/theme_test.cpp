#include "ui/theme/animated_value.h"
#include "ui/theme/color_scheme.h"
#include "ui/theme/spring.h"
#include "ui/theme/system_appearance.h"
#include "ui/theme/theme.h"

#include "support/app/qt_wait.h"
#include "support/ui/theme_pins.h"

#include <QWidget>

#include <gmock/gmock.h>

#include <ostream>

#include <cmath>

namespace {

using namespace orvanta;

// Feeds the theme a fake platform and gives the real one back afterwards.
class ThemeFollowsPlatform : public testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<SystemAppearance>();
        _platform = fake.get();
        Theme::instance().setSystemAppearance(std::move(fake));
    }
    void TearDown() override {
        Theme::instance().setReducedMotionOverride(std::nullopt);
        Theme::instance().setAppearance(Appearance::system);
        Theme::instance().setSystemAppearance(readPlatformAppearance());
    }
    SystemAppearance* _platform = nullptr;
};

TEST_F(ThemeFollowsPlatform, DarkSettingOfThePlatformTurnsTheThemeDarkAndBack) {
    _platform->setReducedMotion(true);
    EXPECT_FALSE(Theme::instance().isDark());
    _platform->setBrightness(Brightness::dark);
    EXPECT_TRUE(Theme::instance().isDark());
    EXPECT_EQ(Theme::instance().colors().pageBackground, QColor::fromRgb(theme::kPageDark));
    _platform->setBrightness(std::nullopt);
    EXPECT_FALSE(Theme::instance().isDark());
}

TEST_F(ThemeFollowsPlatform, LearnersChoiceWinsOverThePlatform) {
    _platform->setReducedMotion(true);
    _platform->setBrightness(Brightness::dark);
    Theme::instance().setAppearance(Appearance::light);
    EXPECT_FALSE(Theme::instance().isDark());
}

TEST_F(ThemeFollowsPlatform, ThemeChangeCrossFadesThenLandsOnTheNewColours) {
    _platform->setReducedMotion(false);
    _platform->setBrightness(Brightness::dark);
    // Mid-way the colours are between the two themes, and they end on dark.
    EXPECT_NE(Theme::instance().colors().pageBackground, QColor::fromRgb(theme::kPageDark));
    EXPECT_TRUE(test::waitUntil([] {
        return Theme::instance().colors().pageBackground == QColor::fromRgb(theme::kPageDark);
    }));
}

TEST_F(ThemeFollowsPlatform, PlatformReducedMotionZeroesEveryDuration) {
    _platform->setReducedMotion(true);
    EXPECT_TRUE(Theme::instance().reducedMotion());
    EXPECT_EQ(Theme::instance().duration(theme::kMedium4), 0);
    _platform->setReducedMotion(false);
    EXPECT_EQ(Theme::instance().duration(theme::kMedium4), theme::kMedium4);
}

TEST(AnimatedValue, ReducedMotionJumpsToTheTargetAndFinishesRunningAnimations) {
    test::ThemePins pins(Brightness::light, false);
    QWidget owner;
    AnimatedValue value(&owner, 0.0, 10000, theme::Easing::standard);
    value.setTarget(1.0, Animate::yes);
    EXPECT_TRUE(value.isRunning());
    EXPECT_LT(value.value(), 1.0);

    // Turning reduced motion on finishes the running animation at once.
    Theme::instance().setReducedMotionOverride(true);
    EXPECT_FALSE(value.isRunning());
    EXPECT_EQ(value.value(), 1.0);

    // And later targets are reached without animating.
    value.setTarget(0.25, Animate::yes);
    EXPECT_FALSE(value.isRunning());
    EXPECT_EQ(value.value(), 0.25);
}

TEST(AnimatedValue, NotAnimatingJumpsEvenWithMotionOn) {
    test::ThemePins pins(Brightness::light, false);
    QWidget owner;
    AnimatedValue value(&owner, 0.0, 10000, theme::Easing::standard);
    value.setTarget(0.7, Animate::no);
    EXPECT_FALSE(value.isRunning());
    EXPECT_EQ(value.value(), 0.7);
}

TEST(EasingCurve, EmphasizedDecelerateIsTheBezierNotLinear) {
    // Without the BezierSpline type Qt would silently stay linear (0.25).
    EXPECT_NEAR(theme::easingCurve(theme::Easing::emphasizedDecelerate).valueForProgress(0.25),
                0.832, 0.01);
}

struct SpringCase {
    const char* name;
    double stiffness;
    double ratio;
    double settleMs; // the last moment outside 0.1 % of a unit displacement from rest
};

void PrintTo(const SpringCase& row, std::ostream* out) {
    *out << row.name;
}

class SpringClosedForm : public testing::TestWithParam<SpringCase> {};

TEST_P(SpringClosedForm, SettlesWhenTheReferenceSaysAndItsVelocityIsTheDerivative) {
    const Spring spring = Spring::withRatio(GetParam().stiffness, GetParam().ratio);
    const double settle = GetParam().settleMs / 1000.0;
    EXPECT_GT(std::abs(spring.at(-1.0, 0.0, settle).displacement), 0.001);
    for (double t = settle + 0.001; t < settle + 0.3; t += 0.0005) {
        EXPECT_LE(std::abs(spring.at(-1.0, 0.0, t).displacement), 0.001) << t;
    }
    for (const double t : {0.0, 0.013, 0.05, 0.2}) {
        const double h = 1e-6;
        const double slope =
            (spring.at(-1.0, 2.0, t + h).displacement - spring.at(-1.0, 2.0, t - h).displacement) /
            (2 * h);
        EXPECT_NEAR(spring.at(-1.0, 2.0, std::max(t, 0.0)).velocity, slope, 1e-3) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Springs, SpringClosedForm,
                         // Settling times measured by the reference spring script.
                         testing::Values(SpringCase{"defaultSpatial", 700, 0.9, 316.5},
                                         SpringCase{"slowSpatial", 300, 0.9, 483.5},
                                         SpringCase{"effectsDefault", 1600, 1.0, 230.5},
                                         SpringCase{"effectsFast", 3800, 1.0, 149.5},
                                         SpringCase{"overdamped", 400, 1.5, 924.5}),
                         [](const testing::TestParamInfo<SpringCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
