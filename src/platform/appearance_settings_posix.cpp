/*
 * Reports both settings as unstated by returning two empty optionals.
 */
#include "platform/appearance_settings.h"

namespace orvanta::platform {

AppearanceSettings readAppearanceSettings() {
    return {};
}

} // namespace orvanta::platform
