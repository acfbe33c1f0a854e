#pragma once

#include "ui/components/toggle_row.h"

namespace orvanta {

// One choice of a set: a radio at the start, then the title and supporting
// text ("Daily streak" / "A few minutes every day."). Rows with the same
// parent are exclusive; the arrow keys move the choice between them.
class RadioRow : public ToggleRow {
    Q_OBJECT

public:
    explicit RadioRow(const QString& text, QWidget* parent = nullptr);

protected:
    void paintControl(QPainter& painter, const QRectF& area, qreal progress) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orvanta
