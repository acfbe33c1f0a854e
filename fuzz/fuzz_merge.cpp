// The state merge. The input is three documents (base, local, remote)
// separated by lines "---"; an empty base means none. The merge either fails
// with FormatError or gives a document that reads as a state whenever all
// three inputs did; and merging a state's document with itself three ways
// gives that document back.
#include "core/data/format_error.h"
#include "core/data/json_limits.h"
#include "core/data/user_state.h"
#include "core/sync/merge.h"
#include "fuzz_input.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

using namespace orvanta;

namespace {

std::optional<Json> readDocument(std::string_view text) {
    try {
        Json document = parseBoundedJson(text);
        if (document.is_object()) {
            return document;
        }
    } catch (const FormatError&) {
    } catch (const Json::exception&) {
    }
    return std::nullopt;
}

bool readsAsState(const Json& document) {
    try {
        (void)UserState::fromJson(document);
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/London", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = fuzz::parts(fuzz::bytesOf(data, size));
    if (parts.size() != 3) {
        return 0;
    }
    const std::optional<Json> base = parts[0].empty() ? std::nullopt : readDocument(parts[0]);
    const std::optional<Json> local = readDocument(parts[1]);
    const std::optional<Json> remote = readDocument(parts[2]);
    if (!local || !remote || (!parts[0].empty() && !base)) {
        return 0;
    }
    Json merged;
    try {
        merged = merge::mergeState(base, *local, *remote);
    } catch (const FormatError&) {
        return 0;
    }
    const bool inputsRead =
        (!base || readsAsState(*base)) && readsAsState(*local) && readsAsState(*remote);
    if (inputsRead) {
        UserState state;
        try {
            state = UserState::fromJson(merged);
        } catch (const FormatError& error) {
            fuzz::broken("merge of three states does not read as a state",
                         merged.dump() + "\n" + error.what());
        }
        // The normal form of the result: a state's own document.
        const Json normal = state.toJson();
        const Json again = merge::mergeState(normal, normal, normal);
        if (!merge::jsonEquals(again, normal)) {
            fuzz::broken("merging a document with itself changes it",
                         normal.dump() + "\n" + again.dump());
        }
    }
    return 0;
}
