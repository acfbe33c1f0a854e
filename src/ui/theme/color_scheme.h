#pragma once

#include "ui/theme/theme.h"

#include <QRgb>

#include <optional>
#include <vector>

namespace orvanta::theme {

// The roles of a Material "tonal spot" scheme grown from seed: every role is
// a tone of one of six palettes. With a secondary key the secondary palette
// takes that colour's own hue and chroma. Only the generated roles are set.
ColorRoles generateScheme(QRgb seed, std::optional<QRgb> secondaryKey, Brightness brightness);

// The generated roles by name, for checks against reference schemes.
struct RoleName {
    const char* name;
    QColor ColorRoles::*member;
};
const std::vector<RoleName>& generatedRoles();

} // namespace orvanta::theme
