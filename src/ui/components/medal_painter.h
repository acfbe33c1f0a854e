#pragma once

#include <QSizeF>

#include <optional>

class QPainter;

namespace orvanta {

// The inputs of one frame of the brand medal. Painting depends on these
// alone, so a frame equal to the last one needs no repaint.
struct MedalFrame {
    double angle = 0.0;          // radians the medal is turned about its vertical axis
    double shine = 1.0;          // 0..1: glow and shadow strength
    std::optional<double> glint; // position of the light band across the face, -1.2..1.2
    double sparkle = 0.0;        // sparkle phase 0..1; none at 0 or 1
    double idle = 1.0;           // 0 during the intro, 1 while idle
    double lift = 0.0;           // vertical float as a fraction of the width

    bool operator==(const MedalFrame&) const = default;
};

namespace paint {

// Paints the medal on its navy ribbon into a canvas of the given size (the
// width sets the scale; the height is 1.12 times the width), in this order:
// glow, ground shadow, ribbon tails, the coin turned by the frame's angle
// (edge, then the face when it is not edge-on), sparkles.
void medal(QPainter& painter, const QSizeF& canvas, const MedalFrame& frame);

} // namespace paint
} // namespace orvanta
