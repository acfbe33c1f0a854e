#pragma once

#include "ui/theme/theme.h"

#include <QImage>

class QWidget;

namespace orvanta::test {

// Pins the theme for one test (light or dark, motion on or off) and lets it
// follow the platform again afterwards.
class ThemePins {
public:
    explicit ThemePins(Brightness brightness = Brightness::light, bool reducedMotion = true);
    ~ThemePins();
    ThemePins(const ThemePins&) = delete;
    ThemePins& operator=(const ThemePins&) = delete;
};

// The widget as it is painted now, at device pixel ratio 1.
QImage paintedImage(QWidget& widget);

} // namespace orvanta::test
