#include "ui/components/segmented_button.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvanta {

namespace {

QRectF pillOf(const QWidget& owner) {
    return QRectF(owner.rect())
        .adjusted(theme::kFocusMargin, theme::kFocusMargin, -theme::kFocusMargin,
                  -theme::kFocusMargin);
}

} // namespace

// One segment: paints its part of the shared pill and moves the choice with
// the arrow keys.
class Segment : public QAbstractButton {
public:
    Segment(SegmentedButton* owner, int index, const QString& text, Icon icon)
        : QAbstractButton(owner)
        , _owner(owner)
        , _index(index)
        , _icon(icon)
        , _state(new StateLayer(this)) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, owner, [this] { _owner->_choose(_index); });
    }

    qreal contentWidth() const {
        const QFontMetricsF metrics(Theme::instance().font(TypeStyle::labelLarge));
        return metrics.horizontalAdvance(text()) + theme::kSmallIconSize + theme::kSpace8 +
               2 * theme::kSpace12;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorRoles& c = Theme::instance().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The whole pill in this segment's coordinates, clipped to the segment.
        const QRectF pill = pillOf(*_owner).translated(-QPointF(pos()));
        const qreal radius = pill.height() / 2.0;
        QPainterPath shape;
        shape.addRoundedRect(pill, radius, radius);
        const QRectF own(0, pill.top(), width(), pill.height());
        QPainterPath clip;
        clip.addRect(own);
        const QPainterPath mine = shape.intersected(clip);

        const bool selected = isChecked();
        QColor content = selected ? c.onSecondaryContainer : c.onSurface;
        if (!isEnabled()) {
            content = theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity);
        }
        painter.setPen(Qt::NoPen);
        if (selected) {
            painter.fillPath(mine, c.secondaryContainer);
        }
        if (const qreal layer = _state->opacity(); layer > 0.0) {
            painter.fillPath(mine, theme::withAlpha(content, layer));
        }
        painter.save();
        painter.setClipRect(own);
        paint::roundedOutline(painter, pill, radius, c.outline);
        painter.restore();
        if (_index > 0) {
            painter.fillRect(QRectF(0, pill.top(), 1, pill.height()), c.outline);
        }

        const QFont font = Theme::instance().font(TypeStyle::labelLarge);
        const Icon glyph = selected ? theme::icon("check") : _icon;
        const qreal iconWidth = glyph.isNull() ? 0.0 : theme::kSmallIconSize + theme::kSpace8;
        // A text too long for a narrow segment is cut with an ellipsis.
        const QString shown = QFontMetricsF(font).elidedText(
            text(), Qt::ElideRight, own.width() - iconWidth - 2 * theme::kSpace12);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(shown);
        const qreal left = own.center().x() - (textWidth + iconWidth) / 2.0;
        theme::paintIcon(painter,
                         QRectF(left, own.center().y() - theme::kSmallIconSize / 2.0,
                                theme::kSmallIconSize, theme::kSmallIconSize),
                         glyph, content);
        painter.setFont(font);
        painter.setPen(content);
        painter.drawText(QRectF(left + iconWidth, own.top(), textWidth + 1, own.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        if (paint::showsFocusRing(this)) {
            painter.save();
            painter.setClipPath(mine);
            painter.setPen(QPen(c.goldText, theme::kFocusRingWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(mine);
            painter.restore();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        const int step = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down ? 1
                         : event->key() == Qt::Key_Left || event->key() == Qt::Key_Up  ? -1
                                                                                       : 0;
        if (step != 0) {
            const int next = std::clamp(_index + step, 0, _owner->count() - 1);
            _owner->_choose(next);
            _owner->segment(next)->setFocus(Qt::TabFocusReason);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void nextCheckState() override {}

private:
    SegmentedButton* _owner;
    int _index;
    Icon _icon;
    StateLayer* _state;
};

SegmentedButton::SegmentedButton(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        for (QAbstractButton* segment : _segments) {
            segment->update();
        }
    });
}

int SegmentedButton::addSegment(const QString& text, Icon icon) {
    const int index = count();
    auto* segment = new Segment(this, index, text, icon);
    _segments.push_back(segment);
    if (_current < 0) {
        _choose(0);
    }
    segment->show();
    _layoutSegments();
    updateGeometry();
    return index;
}

void SegmentedButton::setCurrentIndex(int index) {
    _choose(index);
}

QAbstractButton* SegmentedButton::segment(int index) const {
    return _segments.at(static_cast<std::size_t>(index));
}

QSize SegmentedButton::sizeHint() const {
    qreal widest = 0.0;
    for (QAbstractButton* segment : _segments) {
        widest = std::max(widest, static_cast<Segment*>(segment)->contentWidth());
    }
    return {qCeil(widest * count()) + 2 * theme::kFocusMargin,
            theme::kButtonHeight + 2 * theme::kFocusMargin};
}

QSize SegmentedButton::minimumSizeHint() const {
    // Room for the check and a few letters in each segment.
    constexpr int kNarrowestSegment = 96;
    const QSize full = sizeHint();
    return {std::min(full.width(), kNarrowestSegment * count() + 2 * theme::kFocusMargin),
            full.height()};
}

void SegmentedButton::paintEvent(QPaintEvent*) {}

void SegmentedButton::resizeEvent(QResizeEvent*) {
    _layoutSegments();
}

void SegmentedButton::_layoutSegments() {
    if (_segments.empty()) {
        return;
    }
    // Equal widths; each segment's widget spans the full height so it can
    // paint its focus ring, and the outer ones reach the widget's edges.
    const QRectF pill = pillOf(*this);
    const qreal share = pill.width() / count();
    for (int i = 0; i < count(); ++i) {
        const int left = i == 0 ? 0 : qRound(pill.left() + share * i);
        const int right = i == count() - 1 ? width() : qRound(pill.left() + share * (i + 1));
        segment(i)->setGeometry(left, 0, right - left, height());
    }
}

void SegmentedButton::_choose(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    for (int i = 0; i < count(); ++i) {
        segment(i)->setChecked(i == index);
        // Only the chosen segment is a tab stop; arrows move between them.
        segment(i)->setFocusPolicy(i == index ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (_current == index) {
        return;
    }
    _current = index;
    Q_EMIT currentIndexChanged(index);
}

} // namespace orvanta
