#include "ui/components/realm_color.h"
#include "ui/theme/theme.h"

#include "support/ui/study_rig.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// Every text and meaningful graphic must stand out from what it sits on, in
// both themes: text 4.5:1, graphics and the focus ring 3:1.
namespace {

using namespace orvanta;

struct Pair {
    const char* name;
    QColor ColorRoles::*text;
    QColor ColorRoles::*background;
};

std::vector<QColor ColorRoles::*> surfaces() {
    return {&ColorRoles::pageBackground,         &ColorRoles::surface,
            &ColorRoles::surfaceContainerLowest, &ColorRoles::surfaceContainerLow,
            &ColorRoles::surfaceContainer,       &ColorRoles::surfaceContainerHigh,
            &ColorRoles::surfaceContainerHighest};
}

class Contrast : public ::testing::TestWithParam<Brightness> {
protected:
    ColorRoles roles = theme::buildTheme(GetParam());
};

TEST_P(Contrast, TextRolesReadOnTheirBackgrounds) {
    const std::vector<Pair> pairs{
        {"onPrimary", &ColorRoles::onPrimary, &ColorRoles::primary},
        {"onPrimaryContainer", &ColorRoles::onPrimaryContainer, &ColorRoles::primaryContainer},
        {"onSecondaryContainer", &ColorRoles::onSecondaryContainer,
         &ColorRoles::secondaryContainer},
        {"onTertiary", &ColorRoles::onTertiary, &ColorRoles::tertiary},
        {"onTertiaryContainer", &ColorRoles::onTertiaryContainer, &ColorRoles::tertiaryContainer},
        {"onError", &ColorRoles::onError, &ColorRoles::error},
        {"onErrorContainer", &ColorRoles::onErrorContainer, &ColorRoles::errorContainer},
        {"inverseOnSurface", &ColorRoles::inverseOnSurface, &ColorRoles::inverseSurface},
        {"inversePrimary", &ColorRoles::inversePrimary, &ColorRoles::inverseSurface},
        {"onBrandNavy", &ColorRoles::onBrandNavy, &ColorRoles::brandNavy},
        {"onBrandGold", &ColorRoles::onBrandGold, &ColorRoles::brandGold},
    };
    for (const Pair& pair : pairs) {
        EXPECT_GE(theme::contrast(roles.*pair.text, roles.*pair.background), theme::kTextContrast)
            << pair.name;
    }
    const std::vector<std::pair<const char*, QColor ColorRoles::*>> onSurfaces{
        {"onSurface", &ColorRoles::onSurface}, {"onSurfaceVariant", &ColorRoles::onSurfaceVariant},
        {"primary", &ColorRoles::primary},     {"error", &ColorRoles::error},
        {"goldText", &ColorRoles::goldText},
    };
    for (const auto& [name, text] : onSurfaces) {
        for (QColor ColorRoles::*surface : surfaces()) {
            EXPECT_GE(theme::contrast(roles.*text, roles.*surface), theme::kTextContrast) << name;
        }
    }
}

TEST_P(Contrast, FocusRingAndOutlinesStandOut) {
    for (QColor ColorRoles::*surface : surfaces()) {
        EXPECT_GE(theme::contrast(roles.goldText, roles.*surface), theme::kGraphicContrast);
        EXPECT_GE(theme::contrast(roles.outline, roles.*surface), theme::kGraphicContrast);
    }
    EXPECT_GE(theme::contrast(roles.goldText, roles.secondaryContainer), theme::kGraphicContrast);
}

TEST_P(Contrast, EveryShippedRealmColourHasReadableTones) {
    const ContentPack content = test::shippedContent();
    std::vector<const Realm*> realms;
    for (const Realm& realm : content.realms()) {
        realms.push_back(&realm);
    }
    for (const Realm& realm : content.tracks()) {
        realms.push_back(&realm);
    }
    ASSERT_GE(realms.size(), 10u);
    // The tints realm colours are drawn on: key points, tile badges and chips.
    const qreal tint = 0.16;
    for (const Realm* realm : realms) {
        const QColor color = theme::realmColor(realm->color);
        const QColor text = theme::textTone(color, roles, GetParam(), tint);
        const QColor graphic = theme::graphicTone(color, roles, GetParam());
        for (const QColor& surface : theme::textSurfaces(roles)) {
            EXPECT_GE(theme::contrast(text, surface), theme::kTextContrast) << realm->id;
            EXPECT_GE(theme::contrast(text, theme::blend(surface, color, tint)),
                      theme::kTextContrast)
                << realm->id;
            EXPECT_GE(theme::contrast(text, theme::blend(surface, text, tint)),
                      theme::kTextContrast)
                << realm->id;
            EXPECT_GE(theme::contrast(graphic, surface), theme::kGraphicContrast) << realm->id;
        }
        EXPECT_GE(theme::contrast(graphic, roles.surfaceContainerHighest), theme::kGraphicContrast)
            << realm->id;
    }
}

TEST_P(Contrast, MeaningColoursReadOnTheirTints) {
    // "Correct!" and "Not quite." on their feedback tints, gold icons on gold
    // discs and the gold progress bar on its track.
    struct Case {
        const char* name;
        QRgb color;
        qreal tint;
    };
    for (const Case& meaning : {Case{"green", theme::kGreen, 0.12}, Case{"red", theme::kRed, 0.12},
                                Case{"gold", theme::kGold, 0.16}}) {
        const QColor color = QColor::fromRgb(meaning.color);
        const QColor text = theme::textTone(color, roles, GetParam(), meaning.tint);
        for (const QColor& surface : theme::textSurfaces(roles)) {
            EXPECT_GE(theme::contrast(text, theme::blend(surface, color, meaning.tint)),
                      theme::kTextContrast)
                << meaning.name;
        }
        const QColor graphic = theme::graphicTone(color, roles, GetParam());
        EXPECT_GE(theme::contrast(graphic, roles.surfaceContainerHighest), theme::kGraphicContrast)
            << meaning.name;
        for (const QColor& surface : theme::textSurfaces(roles)) {
            EXPECT_GE(theme::contrast(graphic, surface), theme::kGraphicContrast) << meaning.name;
        }
    }
}

TEST(ReadableTone, KeepsAColourThatAlreadyReadsAndOnlyDeepensOneThatDoesNot) {
    const ColorRoles light = theme::buildTheme(Brightness::light);
    const QColor navy = QColor::fromRgb(0x3949AB);
    EXPECT_EQ(theme::textTone(navy, light, Brightness::light, 0.0), navy);
    const QColor gold = QColor::fromRgb(theme::kGold);
    const QColor deeper = theme::textTone(gold, light, Brightness::light);
    EXPECT_LT(deeper.lightnessF(), gold.lightnessF());
    // Same family: the hue moves by no more than a few degrees.
    EXPECT_NEAR(deeper.hslHueF() * 360.0, gold.hslHueF() * 360.0, 8.0);
}

INSTANTIATE_TEST_SUITE_P(Themes, Contrast, ::testing::Values(Brightness::light, Brightness::dark),
                         [](const ::testing::TestParamInfo<Brightness>& param) {
                             return std::string(param.param == Brightness::light ? "light"
                                                                                 : "dark");
                         });

} // namespace
