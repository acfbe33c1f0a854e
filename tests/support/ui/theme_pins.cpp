#include "support/ui/theme_pins.h"

#include <QWidget>

namespace orvanta::test {

ThemePins::ThemePins(Brightness brightness, bool reducedMotion) {
    // The switch of brightness itself never animates here.
    Theme::instance().setReducedMotionOverride(true);
    Theme::instance().setAppearance(brightness == Brightness::dark ? Appearance::dark
                                                                   : Appearance::light);
    Theme::instance().setReducedMotionOverride(reducedMotion);
}

ThemePins::~ThemePins() {
    Theme::instance().setReducedMotionOverride(std::nullopt);
    Theme::instance().setAppearance(Appearance::system);
}

QImage paintedImage(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace orvanta::test
