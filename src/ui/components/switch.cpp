#include "ui/components/switch.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"
#include "ui/theme/icons.h"

#include <QPainter>

namespace orvanta {

Switch::Switch(const QString& text, QWidget* parent)
    : ToggleRow(text, Side::trailing, QSize(52, 32), parent) {}

void Switch::paintControl(QPainter& painter, const QRectF& track, qreal progress) {
    const ColorRoles& c = Theme::instance().colors();
    const bool enabled = isEnabled();
    const qreal radius = track.height() / 2.0;
    const bool touched = stateLayer().hovered() || stateLayer().pressed() || hasFocus();

    const QColor offTrack = c.surfaceContainerHighest;
    const QColor onTrack = c.primary;
    QColor trackColor = theme::mix(offTrack, onTrack, progress);
    if (!enabled) {
        trackColor = theme::withAlpha(c.onSurface, theme::kDisabledContainerOpacity);
    }
    paint::roundedFill(painter, track, radius, trackColor);
    if (progress < 1.0) {
        paint::roundedOutline(
            painter, track, radius,
            theme::withAlpha(enabled ? c.outline : c.onSurface,
                             (enabled ? 1.0 : theme::kDisabledContainerOpacity) * (1.0 - progress)),
            2.0);
    }

    // The handle grows from 16 to 24 px as it slides across (28 while pressed).
    const qreal handle = stateLayer().pressed() ? 28.0 : 16.0 + 8.0 * progress;
    const qreal travelLeft = track.left() + radius;
    const qreal travelRight = track.right() - radius;
    const QPointF centre(travelLeft + (travelRight - travelLeft) * progress, track.center().y());
    QColor handleColor =
        theme::mix(c.outline, touched ? c.primaryContainer : c.onPrimary, progress);
    if (!enabled) {
        handleColor = progress > 0.5
                          ? c.surface
                          : theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity);
    }
    if (const qreal layer = stateLayer().opacity(); layer > 0.0) {
        const QColor layerColor = progress > 0.5 ? c.primary : c.onSurface;
        paint::roundedFill(painter, QRectF(centre - QPointF(20, 20), QSizeF(40, 40)), 20,
                           theme::withAlpha(layerColor, layer));
    }
    paint::roundedFill(painter,
                       QRectF(centre - QPointF(handle / 2, handle / 2), QSizeF(handle, handle)),
                       handle / 2, handleColor);
    if (progress > 0.5) {
        theme::paintIcon(
            painter, QRectF(centre - QPointF(8, 8), QSizeF(16, 16)), theme::icon("check"),
            theme::withAlpha(enabled ? c.onPrimaryContainer : c.onSurface, (progress - 0.5) * 2.0));
    }
}

} // namespace orvanta
