#pragma once

#include <filesystem>

namespace orvanta::platform {

// The per-user folder of the learner's documents: "Orvanta" inside the folder
// named by APPDATA when that is set (on every platform, so a test or a portable
// setup can move it). Without APPDATA: on Windows the current folder, as the
// Windows app always did; elsewhere the per-user data folder
// ($XDG_DATA_HOME, else ~/.local/share).
std::filesystem::path dataFolder();

} // namespace orvanta::platform
