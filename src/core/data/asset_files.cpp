#include "core/data/asset_files.h"

#include <fstream>
#include <iterator>

namespace orvanta {

AssetReader assetFolderReader(std::filesystem::path root) {
    return [root = std::move(root)](const std::string& path) -> std::optional<std::string> {
        const std::u8string utf8(path.begin(), path.end());
        std::ifstream in(root / std::filesystem::path(utf8), std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return std::nullopt;
        }
        return bytes;
    };
}

} // namespace orvanta
