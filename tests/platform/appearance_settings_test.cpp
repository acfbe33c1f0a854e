#include "platform/appearance_settings.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvanta::platform {
namespace {

#ifdef _WIN32

constexpr wchar_t kPersonalize[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Sets AppsUseLightTheme for the test, or removes it; puts back what was there.
class LightThemeValue {
public:
    LightThemeValue() {
        DWORD size = sizeof(_saved);
        _had = RegGetValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                            nullptr, &_saved, &size) == ERROR_SUCCESS;
    }
    ~LightThemeValue() {
        if (_had) {
            set(_saved);
        } else {
            remove();
        }
    }
    LightThemeValue(const LightThemeValue&) = delete;
    LightThemeValue& operator=(const LightThemeValue&) = delete;

    static void set(DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&value), sizeof(value)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void remove() {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    }

private:
    bool _had = false;
    DWORD _saved = 1;
};

TEST(AppearanceSettings, ReadsTheAppModeFromTheRegistry) {
    const LightThemeValue restore;
    LightThemeValue::set(0);
    EXPECT_EQ(readAppearanceSettings().appsUseLightTheme, false);
    LightThemeValue::set(1);
    EXPECT_EQ(readAppearanceSettings().appsUseLightTheme, true);
    LightThemeValue::remove();
    EXPECT_FALSE(readAppearanceSettings().appsUseLightTheme.has_value());
}

TEST(AppearanceSettings, FollowsTheAnimationSetting) {
    BOOL saved = TRUE;
    ASSERT_NE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &saved, 0), 0);
    for (const BOOL animate : {FALSE, TRUE}) {
        ASSERT_NE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                        reinterpret_cast<void*>(static_cast<INT_PTR>(animate)), 0),
                  0);
        EXPECT_EQ(readAppearanceSettings().animations, animate != FALSE);
    }
    SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                          reinterpret_cast<void*>(static_cast<INT_PTR>(saved)), 0);
}

#else

TEST(AppearanceSettings, StatesNothingOutsideWindows) {
    const AppearanceSettings settings = readAppearanceSettings();
    EXPECT_FALSE(settings.appsUseLightTheme.has_value());
    EXPECT_FALSE(settings.animations.has_value());
}

#endif

} // namespace
} // namespace orvanta::platform
