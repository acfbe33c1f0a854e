#pragma once

#include "ui/components/toggle_row.h"

namespace orvanta {

// A check box row: the box at the start, then the title and supporting text.
class CheckBox : public ToggleRow {
    Q_OBJECT

public:
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);

    // Shows the box in the error colour (a required tick missing).
    void setError(bool error);

protected:
    void paintControl(QPainter& painter, const QRectF& area, qreal progress) override;

private:
    bool _error = false;
};

} // namespace orvanta
