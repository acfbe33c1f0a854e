#include "ui/components/bar.h"
#include "ui/components/progress_ring.h"
#include "ui/components/realm_color.h"

#include "support/app/qt_wait.h"
#include "support/ui/theme_pins.h"

#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>

#include <ostream>

namespace {

using namespace orvanta;

const QColor kGreen = QColor::fromRgb(theme::kGreen);

QImage ringImage(qreal value) {
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint::progressRing(painter, QRectF(0, 0, 100, 100), value, kGreen, QColor(Qt::gray), 10);
    return image;
}

// Colours drawn with antialiasing are compared away from edges, exactly.
struct RingCase {
    const char* name;
    qreal value;
    QColor top;   // on the ring at 12 o'clock
    QColor right; // at 3 o'clock
    QColor left;  // at 9 o'clock
};

void PrintTo(const RingCase& row, std::ostream* out) {
    *out << row.name;
}

class RingPainting : public testing::TestWithParam<RingCase> {};

TEST_P(RingPainting, ArcStartsAtTwelveAndRunsClockwiseOverTheClampedValue) {
    const QImage image = ringImage(GetParam().value);
    EXPECT_EQ(image.pixelColor(50, 5), GetParam().top);
    EXPECT_EQ(image.pixelColor(95, 50), GetParam().right);
    EXPECT_EQ(image.pixelColor(5, 50), GetParam().left);
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white)) << "the centre stays clear";
}

INSTANTIATE_TEST_SUITE_P(Values, RingPainting,
                         testing::Values(RingCase{"empty", 0.0, Qt::gray, Qt::gray, Qt::gray},
                                         RingCase{"negative", -0.4, Qt::gray, Qt::gray, Qt::gray},
                                         RingCase{"half", 0.5, kGreen, kGreen, Qt::gray},
                                         RingCase{"overfull", 1.3, kGreen, kGreen, kGreen}),
                         [](const testing::TestParamInfo<RingCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(BarPainting, FillsTheClampedShareOfTheTrack) {
    for (const auto& [value, leftFilled, rightFilled] :
         {std::tuple{-0.2, false, false}, std::tuple{0.5, true, false},
          std::tuple{1.5, true, true}}) {
        QImage image(200, 10, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint::progressBar(painter, QRectF(0, 0, 200, 10), value, kGreen, QColor(Qt::gray));
        painter.end();
        EXPECT_EQ(image.pixelColor(40, 5), leftFilled ? kGreen : QColor(Qt::gray)) << value;
        EXPECT_EQ(image.pixelColor(160, 5), rightFilled ? kGreen : QColor(Qt::gray)) << value;
    }
}

TEST(ProgressRing, RisesFromZeroWhenFirstShownAndGlidesToLaterValues) {
    test::ThemePins pins(Brightness::light, false);
    ProgressRing ring(48, 4);
    ring.setValue(0.8);
    EXPECT_EQ(ring.shownValue(), 0.0) << "waits to be shown";
    ring.show();
    EXPECT_LT(ring.shownValue(), 0.8);
    EXPECT_TRUE(test::waitUntil([&ring] { return ring.shownValue() == 0.8; }));
    ring.setValue(0.2);
    EXPECT_GT(ring.shownValue(), 0.2);
    EXPECT_TRUE(test::waitUntil([&ring] { return ring.shownValue() == 0.2; }));
}

TEST(ProgressRing, ReducedMotionShowsTheValueAtOnce) {
    test::ThemePins pins(Brightness::dark, true);
    ProgressRing ring(48, 4);
    ring.setColor(kGreen);
    ring.setValue(1.0);
    ring.resize(48, 48);
    ring.show();
    EXPECT_EQ(ring.shownValue(), 1.0);
    const QImage image = test::paintedImage(ring);
    EXPECT_EQ(image.pixelColor(24, 2), kGreen);
    ring.setValue(-3);
    EXPECT_EQ(ring.shownValue(), 0.0);
    EXPECT_EQ(test::paintedImage(ring).pixelColor(24, 2),
              Theme::instance().colors().surfaceContainerHighest);
}

TEST(Bar, ReducedMotionShowsTheValueAtOnce) {
    test::ThemePins pins(Brightness::light, true);
    Bar bar(8);
    bar.setValue(0.5);
    bar.resize(200, 8);
    bar.show();
    EXPECT_EQ(bar.shownValue(), 0.5);
    const QImage image = test::paintedImage(bar);
    EXPECT_EQ(image.pixelColor(50, 4), QColor::fromRgb(theme::kGold));
    EXPECT_EQ(image.pixelColor(150, 4), Theme::instance().colors().surfaceContainerHighest);
}

TEST(RealmColor, SplitsArgbIntoChannels) {
    const QColor color = theme::realmColor(0x802E9E5Bu);
    EXPECT_EQ(color.red(), 0x2E);
    EXPECT_EQ(color.green(), 0x9E);
    EXPECT_EQ(color.blue(), 0x5B);
    EXPECT_EQ(color.alpha(), 0x80);
}

} // namespace
