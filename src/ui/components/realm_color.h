#pragma once

#include <QColor>

#include <cstdint>

namespace orvanta::theme {

// A realm's colour from the content, 0xAARRGGBB, as a display colour.
QColor realmColor(std::uint32_t argb);

} // namespace orvanta::theme
