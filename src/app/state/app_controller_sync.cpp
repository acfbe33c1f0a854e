#include "app/state/app_controller.h"

#include "app/data/state_store.h"
#include "core/data/format_error.h"

#include <nlohmann/json.hpp>

namespace orvanta {

bool AppController::applySynced(const Json& document) {
    std::optional<UserState> state;
    try {
        state = UserState::fromJson(document);
    } catch (const FormatError&) {
        return false;
    } catch (const Json::exception&) {
        return false;
    }
    _state = std::move(*state);
    Q_EMIT changed();
    _saveState();
    return true;
}

} // namespace orvanta
