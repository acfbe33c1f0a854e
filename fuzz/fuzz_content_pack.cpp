// The content pack from in-memory files. The input is a list of files, each
// its asset path on one line followed by its text, separated by lines "---".
// Loading either gives a pack or fails with FormatError; nothing else.
#include "core/data/content_pack.h"
#include "core/data/format_error.h"
#include "fuzz_input.h"

#include <map>

using namespace orvanta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string, std::less<>> files;
    for (const std::string_view part : fuzz::parts(fuzz::bytesOf(data, size))) {
        const std::size_t newline = part.find('\n');
        if (newline == std::string_view::npos) {
            continue;
        }
        files.emplace(std::string(part.substr(0, newline)), std::string(part.substr(newline + 1)));
    }
    const AssetReader reader = [&files](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) {
            return std::nullopt;
        }
        return found->second;
    };
    try {
        const ContentPack pack = ContentPack::load(reader);
        (void)pack;
    } catch (const FormatError&) {
        return 0;
    }
    return 0;
}
