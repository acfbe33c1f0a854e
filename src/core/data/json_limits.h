#pragma once

#include "core/data/json.h"

#include <cstddef>
#include <string_view>

namespace orvanta {

// No stored, synced or packaged document comes near these: anything beyond them
// is treated as unreadable before a tree is built or walked, so a hostile or
// damaged file can neither exhaust the stack nor freeze the app.
inline constexpr std::size_t kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxJsonBytes = std::size_t{64} * 1024 * 1024;

// Whether the JSON text is at most kMaxJsonBytes long and nests its arrays and
// objects at most kMaxJsonDepth deep. A cheap scan of the bytes: it does not
// check that the text is JSON.
bool jsonTextWithinLimits(std::string_view text);

// Decodes JSON text that is within the limits above. Throws FormatError, with
// `what` as the key path, when it is not within them, and nlohmann's
// exception when it is not JSON.
Json parseBoundedJson(std::string_view text, const std::string& what = {});

// Whether a decoded tree nests at most `maxDepth` deep (a scalar is depth 0).
// Iterative: safe on any tree.
bool jsonTreeWithinDepth(const Json& value, std::size_t maxDepth = kMaxJsonDepth);

} // namespace orvanta
