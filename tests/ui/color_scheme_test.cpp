#include "ui/theme/color_scheme.h"
#include "ui/theme/hct.h"
#include "ui/theme/theme.h"

#include <QFile>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include <string>

namespace {

using orvanta::Brightness;
using orvanta::ColorRoles;
namespace theme = orvanta::theme;

// Golden schemes were written by the reference generator script with --json:
// scheme_14213D (--secondary none), scheme_14213D_gold_key (the gold as the
// secondary key colour) and scheme_0000FF (--seed "#0000FF" --secondary none).
nlohmann::json golden(const char* name) {
    QFile file(QStringLiteral(ORVANTA_TEST_DATA "/ui/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return nlohmann::json::parse(file.readAll().toStdString());
}

QString hex(const QColor& color) {
    return color.name(QColor::HexRgb).toUpper();
}

struct SchemeCase {
    const char* file;
    QRgb seed;
    std::optional<QRgb> secondaryKey;
};

void PrintTo(const SchemeCase& row, std::ostream* out) {
    *out << row.file;
}

class GeneratedScheme : public testing::TestWithParam<SchemeCase> {};

TEST_P(GeneratedScheme, MatchesTheReferenceGeneratorRoleByRole) {
    const nlohmann::json reference = golden(GetParam().file);
    for (const auto& [mode, brightness] :
         {std::pair{"light", Brightness::light}, std::pair{"dark", Brightness::dark}}) {
        const ColorRoles roles =
            theme::generateScheme(GetParam().seed, GetParam().secondaryKey, brightness);
        const auto& expected = reference.at(mode);
        ASSERT_EQ(expected.size(), theme::generatedRoles().size());
        for (const theme::RoleName& role : theme::generatedRoles()) {
            EXPECT_EQ(hex(roles.*role.member).toStdString(),
                      expected.at(role.name).get<std::string>())
                << mode << " " << role.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratedScheme,
    testing::Values(SchemeCase{"scheme_14213D.json", 0x14213D, std::nullopt},
                    SchemeCase{"scheme_14213D_gold_key.json", 0x14213D, 0xE2B33C},
                    SchemeCase{"scheme_0000FF.json", 0x0000FF, std::nullopt}),
    [](const testing::TestParamInfo<SchemeCase>& row) {
        return std::string(row.param.file).substr(0, std::string(row.param.file).find('.'));
    });

TEST(Hct, SeedHasTheHueChromaAndToneOfTheDesign) {
    const orvanta::hct::Hct seed = orvanta::hct::fromRgb(0x14213D);
    EXPECT_NEAR(seed.hue, 268.3, 0.05);
    EXPECT_NEAR(seed.chroma, 24.0, 0.05);
    EXPECT_NEAR(seed.tone, 13.1, 0.05);
}

// The app's theme takes every role from the navy seed except the secondary
// role, which is the gold itself; gold text on a light surface uses the deep
// gold, since the gold there is unreadable (1.9:1).
TEST(BuildTheme, GrowsFromTheNavyWithTheGoldAsSecondary) {
    const nlohmann::json reference = golden("scheme_14213D.json");
    for (const auto& [mode, brightness] :
         {std::pair{"light", Brightness::light}, std::pair{"dark", Brightness::dark}}) {
        const ColorRoles roles = theme::buildTheme(brightness);
        EXPECT_EQ(hex(roles.secondary), QStringLiteral("#E2B33C"));
        EXPECT_EQ(hex(roles.secondaryContainer).toStdString(),
                  reference.at(mode).at("secondaryContainer").get<std::string>());
        EXPECT_EQ(hex(roles.primary).toStdString(),
                  reference.at(mode).at("primary").get<std::string>());
        EXPECT_EQ(hex(roles.brandGold), QStringLiteral("#E2B33C"));
        EXPECT_EQ(hex(roles.success), QStringLiteral("#2E9E5B"));
        EXPECT_GE(orvanta::hct::contrast(roles.goldText.rgb() & 0xFFFFFF,
                                         roles.pageBackground.rgb() & 0xFFFFFF),
                  4.5)
            << mode;
    }
    EXPECT_EQ(hex(theme::buildTheme(Brightness::light).pageBackground), QStringLiteral("#F5F6FA"));
    EXPECT_EQ(hex(theme::buildTheme(Brightness::dark).pageBackground), QStringLiteral("#0D1526"));
}

} // namespace
