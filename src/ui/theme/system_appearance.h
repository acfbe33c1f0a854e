#pragma once

#include "ui/theme/theme.h"

#include <QObject>

#include <memory>
#include <optional>

namespace orvanta {

// What the platform asks for: light or dark, and whether to reduce motion.
// The base class holds the values and is what tests feed; the platform
// reader below keeps them current from the operating system.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    explicit SystemAppearance(QObject* parent = nullptr);

    // No value when the platform states no preference.
    std::optional<Brightness> brightness() const { return _brightness; }
    bool reducedMotion() const { return _reducedMotion; }

    void setBrightness(std::optional<Brightness> brightness);
    void setReducedMotion(bool reduced);

Q_SIGNALS:
    void changed();

private:
    std::optional<Brightness> _brightness;
    bool _reducedMotion = false;
};

// Reads the platform: on Windows the personalisation registry values and the
// client-area animation setting, re-read on every settings-change broadcast;
// on Linux the desktop portal's appearance and GNOME animation settings over
// D-Bus, following its change signal. Where none answers (no desktop, no
// session bus), the brightness comes from how the platform palette looked at
// start and motion is not reduced. Every probe fails quietly.
std::unique_ptr<SystemAppearance> readPlatformAppearance();

} // namespace orvanta
