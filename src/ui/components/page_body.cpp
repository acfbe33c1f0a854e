#include "ui/components/page_body.h"

#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kRoomBelow = 88; // keeps the last element clear of a floating button

} // namespace

PageBody::PageBody(int maxWidth, QWidget* parent)
    : QScrollArea(parent)
    , _maxWidth(maxWidth)
    , _columnWidget(new QWidget())
    , _column(new QVBoxLayout()) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The page scrolls with the keys its controls pass on; the scroll area
    // itself is no Tab stop.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget();
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(0);
    centre->addWidget(_columnWidget, 1);
    centre->addStretch(0);
    _columnWidget->setMaximumWidth(maxWidth);
    auto* outer = new QVBoxLayout(_columnWidget);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(_column);
    outer->addStretch(1);
    outer->addSpacing(kRoomBelow);
    _column->setSpacing(theme::kSpace8);
    setWidget(content);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    connect(&Theme::instance(), &Theme::changed, this, &PageBody::_restyle);
    _restyle();
}

void PageBody::addWidget(QWidget* widget, int stretch, Qt::Alignment alignment) {
    _column->addWidget(widget, stretch, alignment);
}

void PageBody::addLayout(QLayout* layout) {
    _column->addLayout(layout);
}

void PageBody::addSpacing(int size) {
    _column->addSpacing(size);
}

void PageBody::setMaxWidth(int maxWidth) {
    _maxWidth = maxWidth;
    _restyle();
}

void PageBody::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    _restyle();
}

void PageBody::_restyle() {
    const int margin =
        window()->width() >= theme::kNavigationBreakpoint ? theme::kSpace24 : theme::kSpace16;
    // Controls keep their own focus margin, so the page margin gives way by it.
    const int side = margin - theme::kFocusMargin;
    _column->setContentsMargins(side, margin - theme::kFocusMargin, side, 0);
    _columnWidget->setMaximumWidth(_maxWidth + 2 * side);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::instance().colors().pageBackground);
    setPalette(palette);
}

} // namespace orvanta
