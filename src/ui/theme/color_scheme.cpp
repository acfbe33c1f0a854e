#include "ui/theme/color_scheme.h"

#include "ui/theme/hct.h"

#include <array>

namespace orvanta::theme {

namespace {

enum class PaletteKey { primary, secondary, tertiary, neutral, neutralVariant, error };

struct RoleTone {
    QColor ColorRoles::*member;
    const char* name;
    PaletteKey palette;
    int light;
    int dark;
};

// Tones per role at standard contrast; the light on-container tones are 30,
// which keeps 7:1 against their containers while reading calmer than 10.
const std::array<RoleTone, 35> kRoleTones{{
    {&ColorRoles::primary, "primary", PaletteKey::primary, 40, 80},
    {&ColorRoles::onPrimary, "onPrimary", PaletteKey::primary, 100, 20},
    {&ColorRoles::primaryContainer, "primaryContainer", PaletteKey::primary, 90, 30},
    {&ColorRoles::onPrimaryContainer, "onPrimaryContainer", PaletteKey::primary, 30, 90},
    {&ColorRoles::inversePrimary, "inversePrimary", PaletteKey::primary, 80, 40},
    {&ColorRoles::secondary, "secondary", PaletteKey::secondary, 40, 80},
    {&ColorRoles::onSecondary, "onSecondary", PaletteKey::secondary, 100, 20},
    {&ColorRoles::secondaryContainer, "secondaryContainer", PaletteKey::secondary, 90, 30},
    {&ColorRoles::onSecondaryContainer, "onSecondaryContainer", PaletteKey::secondary, 30, 90},
    {&ColorRoles::tertiary, "tertiary", PaletteKey::tertiary, 40, 80},
    {&ColorRoles::onTertiary, "onTertiary", PaletteKey::tertiary, 100, 20},
    {&ColorRoles::tertiaryContainer, "tertiaryContainer", PaletteKey::tertiary, 90, 30},
    {&ColorRoles::onTertiaryContainer, "onTertiaryContainer", PaletteKey::tertiary, 30, 90},
    {&ColorRoles::error, "error", PaletteKey::error, 40, 80},
    {&ColorRoles::onError, "onError", PaletteKey::error, 100, 20},
    {&ColorRoles::errorContainer, "errorContainer", PaletteKey::error, 90, 30},
    {&ColorRoles::onErrorContainer, "onErrorContainer", PaletteKey::error, 30, 90},
    {&ColorRoles::surfaceDim, "surfaceDim", PaletteKey::neutral, 87, 6},
    {&ColorRoles::surface, "surface", PaletteKey::neutral, 98, 6},
    {&ColorRoles::surfaceBright, "surfaceBright", PaletteKey::neutral, 98, 24},
    {&ColorRoles::surfaceContainerLowest, "surfaceContainerLowest", PaletteKey::neutral, 100, 4},
    {&ColorRoles::surfaceContainerLow, "surfaceContainerLow", PaletteKey::neutral, 96, 10},
    {&ColorRoles::surfaceContainer, "surfaceContainer", PaletteKey::neutral, 94, 12},
    {&ColorRoles::surfaceContainerHigh, "surfaceContainerHigh", PaletteKey::neutral, 92, 17},
    {&ColorRoles::surfaceContainerHighest, "surfaceContainerHighest", PaletteKey::neutral, 90, 22},
    {&ColorRoles::onSurface, "onSurface", PaletteKey::neutral, 10, 90},
    {&ColorRoles::surfaceVariant, "surfaceVariant", PaletteKey::neutralVariant, 90, 30},
    {&ColorRoles::onSurfaceVariant, "onSurfaceVariant", PaletteKey::neutralVariant, 30, 80},
    {&ColorRoles::inverseSurface, "inverseSurface", PaletteKey::neutral, 20, 90},
    {&ColorRoles::inverseOnSurface, "inverseOnSurface", PaletteKey::neutral, 95, 20},
    {&ColorRoles::outline, "outline", PaletteKey::neutralVariant, 50, 60},
    {&ColorRoles::outlineVariant, "outlineVariant", PaletteKey::neutralVariant, 80, 30},
    {&ColorRoles::shadow, "shadow", PaletteKey::neutral, 0, 0},
    {&ColorRoles::scrim, "scrim", PaletteKey::neutral, 0, 0},
    {&ColorRoles::surfaceTint, "surfaceTint", PaletteKey::primary, 40, 80},
}};

} // namespace

ColorRoles generateScheme(QRgb seed, std::optional<QRgb> secondaryKey, Brightness brightness) {
    const hct::Hct key = hct::fromRgb(seed & 0xFFFFFF);
    // Fixed chromas of the tonal-spot scheme; the error palette is the same
    // for every seed.
    std::array<hct::TonalPalette, 6> palettes{
        hct::TonalPalette(key.hue, 36.0),        hct::TonalPalette(key.hue, 16.0),
        hct::TonalPalette(key.hue + 60.0, 24.0), hct::TonalPalette(key.hue, 6.0),
        hct::TonalPalette(key.hue, 8.0),         hct::TonalPalette(25.0, 84.0)};
    if (secondaryKey) {
        const hct::Hct custom = hct::fromRgb(*secondaryKey & 0xFFFFFF);
        palettes[1] = hct::TonalPalette(custom.hue, custom.chroma);
    }
    ColorRoles roles;
    for (const RoleTone& role : kRoleTones) {
        const int tone = brightness == Brightness::dark ? role.dark : role.light;
        roles.*role.member =
            QColor::fromRgb(palettes[static_cast<std::size_t>(role.palette)].tone(tone));
    }
    return roles;
}

const std::vector<RoleName>& generatedRoles() {
    static const std::vector<RoleName> names = [] {
        std::vector<RoleName> out;
        for (const RoleTone& role : kRoleTones) {
            out.push_back({role.name, role.member});
        }
        return out;
    }();
    return names;
}

} // namespace orvanta::theme
