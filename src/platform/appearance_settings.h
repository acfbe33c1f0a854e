#pragma once

#include <optional>

namespace orvanta::platform {

// What the operating system's own settings say about the look of apps. A
// missing value means the system states nothing (an older Windows, or a
// platform whose desktop is asked another way).
struct AppearanceSettings {
    // Windows' "Choose your app mode": true for light, false for dark.
    std::optional<bool> appsUseLightTheme;
    // Windows' "Animation effects"; false asks apps to reduce motion.
    std::optional<bool> animations;
};

// On Windows, the value AppsUseLightTheme of the current user's
// Software\Microsoft\Windows\CurrentVersion\Themes\Personalize key and the
// client-area animation setting.
// Elsewhere nothing: Linux desktops are asked through their settings portal.
AppearanceSettings readAppearanceSettings();

} // namespace orvanta::platform
