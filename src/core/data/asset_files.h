#pragma once

#include "core/data/content_pack.h"

#include <filesystem>

namespace orvanta {

// Reads packaged assets from the folder that holds "assets/": the asset path
// "assets/content/manifest.json" is the file <root>/assets/content/manifest.json.
// Asset paths are UTF-8. A file that cannot be opened gives none.
AssetReader assetFolderReader(std::filesystem::path root);

} // namespace orvanta
