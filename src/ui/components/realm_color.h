#pragma once

#include "ui/theme/theme.h"

#include <QColor>

#include <cstdint>
#include <vector>

namespace orvanta {
class Bar;
class IconView;
class Label;
class ProgressRing;
} // namespace orvanta

namespace orvanta::theme {

// A realm's colour from the content, 0xAARRGGBB, as a display colour.
QColor realmColor(std::uint32_t argb);

// Contrast ratio (1 to 21) of two colours, each laid over black if translucent.
double contrast(const QColor& first, const QColor& second);

// color's own hue and chroma at the tone nearest its own that reaches ratio
// against every background: darker in a light theme, lighter in a dark one.
// A colour that already reads stays as it is.
QColor readableTone(const QColor& color, Brightness brightness,
                    const std::vector<QColor>& backgrounds, double ratio);

// The surfaces text and icons sit on: the page and every surface container.
std::vector<QColor> textSurfaces(const ColorRoles& roles);

// Minimum contrast for small text and icons, and for meaningful graphics.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicContrast = 3.0;

// The tone of color for small text and icons: it reads on every surface and
// on those surfaces tinted with color (or with the tone itself) up to tint.
QColor textTone(const QColor& color, const ColorRoles& roles, Brightness brightness,
                qreal tint = 0.16);
// The tone of color for graphics (rings, bars): 3:1 against the surfaces
// and the tracks they run on.
QColor graphicTone(const QColor& color, const ColorRoles& roles, Brightness brightness);

// Keep a widget in the text or graphic tone of color through theme changes.
void followTextTone(Label& label, const QColor& color, qreal tint = 0.16);
void followTextTone(IconView& icon, const QColor& color, qreal tint = 0.16);
void followGraphicTone(Bar& bar, const QColor& color);
// Large icons that are graphics rather than text (the reward's hero, the
// rail's medal): 3:1 is enough, so they keep more of their own colour.
void followGraphicTone(IconView& icon, const QColor& color);
void followGraphicTone(ProgressRing& ring, const QColor& color);

} // namespace orvanta::theme
