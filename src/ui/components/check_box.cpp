#include "ui/components/check_box.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"

#include <QPainter>
#include <QPainterPath>

namespace orvanta {

CheckBox::CheckBox(const QString& text, QWidget* parent)
    : ToggleRow(text, Side::leading, QSize(24, 24), parent) {}

void CheckBox::setError(bool error) {
    _error = error;
    update();
}

void CheckBox::paintControl(QPainter& painter, const QRectF& area, qreal progress) {
    const ColorRoles& c = Theme::instance().colors();
    const bool enabled = isEnabled();
    const QRectF box(area.center() - QPointF(9, 9), QSizeF(18, 18));
    const QColor accent = _error ? c.error : c.primary;
    const QColor idle = _error ? c.error : c.onSurfaceVariant;
    const QColor disabled = theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity);
    if (progress > 0.0) {
        paint::roundedFill(painter, box, 2,
                           theme::withAlpha(enabled ? accent : disabled, progress));
    }
    if (progress < 1.0) {
        paint::roundedOutline(painter, box, 2,
                              theme::withAlpha(enabled ? idle : disabled, 1.0 - progress), 2.0);
    }
    if (progress > 0.0) {
        // The tick draws itself in as the box fills.
        QPainterPath tick;
        tick.moveTo(box.left() + 4, box.center().y() + 0.5);
        tick.lineTo(box.left() + 7.5, box.bottom() - 5);
        tick.lineTo(box.right() - 3.5, box.top() + 5);
        const qreal length = tick.length() * progress;
        QPainterPath shown;
        shown.moveTo(tick.pointAtPercent(0));
        const int steps = 24;
        for (int i = 1; i <= steps; ++i) {
            const qreal part = tick.percentAtLength(length * i / steps);
            shown.lineTo(tick.pointAtPercent(part));
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(_error ? c.onError : c.onPrimary, 2.0, Qt::SolidLine, Qt::SquareCap,
                            Qt::MiterJoin));
        painter.drawPath(shown);
        painter.restore();
    }
}

} // namespace orvanta
