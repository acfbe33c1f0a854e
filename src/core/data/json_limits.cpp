#include "core/data/json_limits.h"

#include "core/data/format_error.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace orvanta {

bool jsonTextWithinLimits(std::string_view text) {
    if (text.size() > kMaxJsonBytes) {
        return false;
    }
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > kMaxJsonDepth) {
                return false;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

Json parseBoundedJson(std::string_view text, const std::string& what) {
    if (!jsonTextWithinLimits(text)) {
        throw FormatError(what, "the document is too large or nested too deeply");
    }
    return Json::parse(text.begin(), text.end());
}

bool jsonTreeWithinDepth(const Json& value, std::size_t maxDepth) {
    // Each entry: a container and its depth (the root container is depth 1).
    std::vector<std::pair<const Json*, std::size_t>> pending;
    if (value.is_structured()) {
        pending.emplace_back(&value, 1);
    }
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > maxDepth) {
            return false;
        }
        for (const Json& child : *node) {
            if (child.is_structured()) {
                pending.emplace_back(&child, depth + 1);
            }
        }
    }
    return true;
}

} // namespace orvanta
