// The learner's document: whatever reads as a state writes back, through both
// writers, to text that reads as the same state; the fast writer's bytes are
// exactly the tree writer's.
#include "core/data/format_error.h"
#include "core/data/json_limits.h"
#include "core/data/user_state.h"
#include "core/data/user_state_text.h"
#include "fuzz_input.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

using namespace orvanta;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/London", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);
    UserState state;
    try {
        const Json document = parseBoundedJson(text);
        if (!document.is_object()) {
            return 0;
        }
        state = UserState::fromJson(document);
    } catch (const FormatError&) {
        return 0;
    } catch (const Json::exception&) {
        return 0;
    }
    const std::string tree = state.toJson().dump();
    const std::string fast = state.toJsonText();
    if (fast != tree) {
        fuzz::broken("fast writer differs from the tree writer", tree + "\n" + fast);
    }
    if (UserStateSnapshot(state).toJsonText() != tree) {
        fuzz::broken("snapshot writer differs from the tree writer", tree);
    }
    UserState again;
    try {
        again = UserState::fromJson(parseBoundedJson(tree));
    } catch (const std::exception& error) {
        fuzz::broken("written state does not read back", tree + "\n" + error.what());
    }
    if (!(again == state)) {
        fuzz::broken("state read back differs", tree);
    }
    return 0;
}
