#pragma once

#include "ui/components/toggle_row.h"

namespace orvanta {

// An on/off setting: the title and supporting text with a switch at the end
// of the row ("I hold a Level 7 marketing qualification").
class Switch : public ToggleRow {
    Q_OBJECT

public:
    explicit Switch(const QString& text, QWidget* parent = nullptr);

protected:
    void paintControl(QPainter& painter, const QRectF& area, qreal progress) override;
};

} // namespace orvanta
