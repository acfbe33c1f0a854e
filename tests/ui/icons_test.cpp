#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>

#include <gmock/gmock.h>

#include <ostream>

namespace {

namespace theme = orvanta::theme;
using orvanta::Icon;

TEST(MaterialIcons, TableHoldsTheWholeFontByName) {
    EXPECT_GT(theme::materialIconCount(), 2000u);
    EXPECT_EQ(theme::materialIcon("home"), Icon(0xe88a));
    EXPECT_EQ(theme::materialIcon("workspace_premium"), Icon(0xe7af));
    EXPECT_EQ(theme::materialIcon("10k"), Icon(0xe951));
    EXPECT_EQ(theme::materialIcon("zoom_out_map"), Icon(0xe56b));
    EXPECT_EQ(theme::materialIcon("no_such_icon"), std::nullopt);
    EXPECT_EQ(theme::materialIcon(""), std::nullopt);
}

TEST(MaterialIcons, EmbeddedFontDrawsTheGlyphs) {
    const QFontMetrics metrics(orvanta::Theme::instance().iconFont(24));
    for (const char* name : {"home", "auto_awesome", "expand_more", "check", "circle"}) {
        EXPECT_TRUE(metrics.inFontUcs4(theme::icon(name).codepoint())) << name;
    }
}

struct IconCase {
    const char* name;
    char32_t codepoint;
};

void PrintTo(const IconCase& row, std::ostream* out) {
    *out << row.name;
}

class IconFor : public testing::TestWithParam<IconCase> {};

TEST_P(IconFor, MapsContentAndBadgeNamesAndFallsBackToCircle) {
    EXPECT_EQ(theme::iconFor(QString::fromUtf8(GetParam().name)), Icon(GetParam().codepoint));
}

INSTANTIATE_TEST_SUITE_P(Names, IconFor,
                         testing::Values(IconCase{"groups", 0xf233},
                                         IconCase{"local_fire_department", 0xef55},
                                         IconCase{"emoji_events", 0xea23},
                                         IconCase{"search", 0xe8b6}, IconCase{"whatshot", 0xe80e},
                                         // In the font, but not a content icon name.
                                         IconCase{"home", 0xef4a},
                                         IconCase{"unknown_thing", 0xef4a}, IconCase{"", 0xef4a},
                                         IconCase{"Groups", 0xef4a}),
                         [](const testing::TestParamInfo<IconCase>& row) {
                             const std::string name = row.param.name;
                             return name.empty()       ? std::string("empty")
                                    : name == "Groups" ? std::string("capitalised")
                                                       : name;
                         });

} // namespace
