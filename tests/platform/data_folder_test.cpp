#include "platform/data_folder.h"
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvanta::platform {
namespace {

// Sets or clears one environment variable for a test and restores it after.
class EnvironmentValue {
public:
    explicit EnvironmentValue(std::string name)
        : _name(std::move(name))
        , _saved(read(_name)) {}
    ~EnvironmentValue() { write(_name, _saved); }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

    void set(const std::optional<std::string>& value) { write(_name, value); }

private:
#ifdef _WIN32
    static std::wstring wide(const std::string& text) {
        return pathFromUtf8(text).wstring();
    }
    static std::optional<std::string> read(const std::string& name) {
        const DWORD length = GetEnvironmentVariableW(wide(name).c_str(), nullptr, 0);
        if (length == 0) {
            return std::nullopt;
        }
        std::wstring value(length, L'\0');
        value.resize(GetEnvironmentVariableW(wide(name).c_str(), value.data(), length));
        return utf8(value);
    }
    static void write(const std::string& name, const std::optional<std::string>& value) {
        SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr);
    }
#else
    static std::optional<std::string> read(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void write(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
#endif

    std::string _name;
    std::optional<std::string> _saved;
};

#ifdef _WIN32
constexpr const char* kRoaming = "C:\\Users\\Zo\xC3\xAB O'Neill\\AppData\\Roaming";
#else
constexpr const char* kRoaming = "/home/Zo\xC3\xAB O'Neill/.config";
#endif

TEST(DataFolder, IsOrvantaInsideAppData) {
    EnvironmentValue appData("APPDATA");
    appData.set(kRoaming);
    EXPECT_EQ(dataFolder(), pathFromUtf8(kRoaming) / "Orvanta");
}

TEST(DataFolder, WithoutAppDataFallsBackToAFolderOfItsOwn) {
    EnvironmentValue appData("APPDATA");
    appData.set(std::nullopt);
#ifdef _WIN32
    EXPECT_EQ(dataFolder(), std::filesystem::current_path() / "Orvanta");
#else
    EnvironmentValue dataHome("XDG_DATA_HOME");
    dataHome.set("/srv/learner/data");
    EXPECT_EQ(dataFolder(), std::filesystem::path("/srv/learner/data/Orvanta"));
    dataHome.set(std::nullopt);
    EnvironmentValue home("HOME");
    home.set("/home/learner");
    EXPECT_EQ(dataFolder(), std::filesystem::path("/home/learner/.local/share/Orvanta"));
#endif
}

} // namespace
} // namespace orvanta::platform
