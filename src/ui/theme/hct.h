#pragma once

#include <array>
#include <cstdint>
#include <map>

// Colour maths for generating a scheme from one seed: CIE L* for tone and
// CAM16 (with the viewing conditions Material colour tools use) for hue and
// chroma. Colours are 0xRRGGBB.
namespace orvanta::hct {

// A colour as hue (CAM16 degrees), chroma (CAM16) and tone (L*, 0..100).
struct Hct {
    double hue = 0.0;
    double chroma = 0.0;
    double tone = 0.0;
};

Hct fromRgb(std::uint32_t rgb);

// The sRGB colour with the given tone and hue, its chroma as close to the
// asked one as sRGB allows: only chroma gives way, never hue or tone.
std::uint32_t toRgb(double hue, double chroma, double tone);

// WCAG contrast ratio of two colours (1 to 21).
double contrast(std::uint32_t first, std::uint32_t second);

// A hue and chroma whose colours are picked by tone; solved tones are cached.
class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma);

    double hue() const { return _hue; }
    double chroma() const { return _chroma; }
    std::uint32_t tone(int tone) const;

private:
    double _hue = 0.0;
    double _chroma = 0.0;
    mutable std::map<int, std::uint32_t> _tones;
};

} // namespace orvanta::hct
