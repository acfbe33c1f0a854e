/*
 * Asks the registry and the system parameters in turn, and each query fills its own field only on
 * success, so one failing leaves the other answer intact.
 */
#include "platform/appearance_settings.h"

#include <windows.h>

namespace orvanta::platform {

AppearanceSettings readAppearanceSettings() {
    AppearanceSettings settings;
    DWORD value = 0;
    // Passes the buffer's capacity in.
    DWORD size = sizeof(value);
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS) {
        settings.appsUseLightTheme = value != 0;
    }
    BOOL animate = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0) != 0) {
        settings.animations = animate != FALSE;
    }
    return settings;
}

} // namespace orvanta::platform
