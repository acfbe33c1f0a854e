#pragma once

#include "core/data/content_pack.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace orvanta {

struct CpdRules;

// The packaged content or rules cannot be used: the app was packaged wrongly.
// The message names the file and the problem in one sentence.
class PackagedAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder holding "assets/…": "data" beside the executable, so an update can
// replace the content without recompiling.
QString packagedDataFolder();

// Reads "assets/…" paths below `dataFolder`. Refuses absolute paths and paths
// that climb out of the folder.
AssetReader fileAssetReader(const QString& dataFolder);

struct PackagedContent {
    std::shared_ptr<const ContentPack> content;
    std::shared_ptr<const CpdRules> rules;
};

// Loads the study content, then the CPD rules. Throws PackagedAssetError.
PackagedContent loadPackagedContent(const AssetReader& assets);

} // namespace orvanta
