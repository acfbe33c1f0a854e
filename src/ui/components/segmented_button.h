#pragma once

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QWidget>

#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace orvanta {

// One choice out of a few, as joined segments in a pill. The selected segment
// is filled and shows a check. Tab reaches the selected segment; the arrow
// keys move the choice.
class SegmentedButton : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedButton(QWidget* parent = nullptr);

    // Adds a segment and gives its index. The first segment added is selected.
    // An icon shows before the text while the segment is not selected (the
    // selected one shows its check instead).
    int addSegment(const QString& text, Icon icon = {});
    int count() const { return static_cast<int>(_segments.size()); }
    int currentIndex() const { return _current; }
    void setCurrentIndex(int index);
    QAbstractButton* segment(int index) const;

    QSize sizeHint() const override;
    // Narrower than the texts: segments then cut their texts with an ellipsis.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Segment;
    void _layoutSegments();
    void _choose(int index);

    std::vector<QAbstractButton*> _segments;
    int _current = -1;
};

} // namespace orvanta
