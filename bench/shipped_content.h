#pragma once

#include "app/data/packaged_assets.h"
#include "core/data/content_pack.h"

namespace orvanta::bench {

// Reads the content and rules from the source tree's assets folder.
AssetReader shippedAssets();
// Loaded once for the whole run.
const PackagedContent& shippedContent();

} // namespace orvanta::bench
