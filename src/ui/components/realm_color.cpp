#include "ui/components/realm_color.h"

namespace orvanta::theme {

QColor realmColor(std::uint32_t argb) {
    return QColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                  static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 24) & 0xFF));
}

} // namespace orvanta::theme
