#include "ui/components/radio_row.h"

#include "ui/components/paint.h"

#include <QKeyEvent>
#include <QPainter>

namespace orvanta {

RadioRow::RadioRow(const QString& text, QWidget* parent)
    : ToggleRow(text, Side::leading, QSize(24, 24), parent) {
    setAutoExclusive(true);
}

void RadioRow::paintControl(QPainter& painter, const QRectF& area, qreal progress) {
    const ColorRoles& c = Theme::instance().colors();
    const QColor disabled = theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity);
    const QColor ring =
        isEnabled() ? theme::mix(c.onSurfaceVariant, c.primary, progress) : disabled;
    const QRectF outer(area.center() - QPointF(10, 10), QSizeF(20, 20));
    paint::roundedOutline(painter, outer, 10, ring, 2.0);
    if (progress > 0.0) {
        const qreal dot = 10.0 * progress;
        paint::roundedFill(painter,
                           QRectF(area.center() - QPointF(dot / 2, dot / 2), QSizeF(dot, dot)),
                           dot / 2, ring);
    }
}

void RadioRow::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Down || event->key() == Qt::Key_Right ? 1
                     : event->key() == Qt::Key_Up || event->key() == Qt::Key_Left  ? -1
                                                                                   : 0;
    if (step == 0 || parentWidget() == nullptr) {
        ToggleRow::keyPressEvent(event);
        return;
    }
    const QList<RadioRow*> rows =
        parentWidget()->findChildren<RadioRow*>(Qt::FindDirectChildrenOnly);
    const qsizetype index = rows.indexOf(this) + step;
    if (index >= 0 && index < rows.size()) {
        rows[index]->setFocus(Qt::TabFocusReason);
        rows[index]->click();
    }
}

} // namespace orvanta
