#include "shipped_content.h"

#include "core/data/asset_files.h"

#include <filesystem>

namespace orvanta::bench {

AssetReader shippedAssets() {
    return assetFolderReader(std::filesystem::path(ORVANTA_ASSETS_ROOT));
}

const PackagedContent& shippedContent() {
    static const PackagedContent content = loadPackagedContent(shippedAssets());
    return content;
}

} // namespace orvanta::bench
