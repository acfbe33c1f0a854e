#include "ui/components/expansion_card.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>

namespace orvanta {

namespace {

constexpr int kPad = theme::kSpace16; // header and body padding

QRectF cardShape(const QWidget& card) {
    return QRectF(card.rect())
        .adjusted(theme::kFocusMargin, theme::kFocusMargin, -theme::kFocusMargin,
                  -theme::kFocusMargin);
}

} // namespace

// The header row: paints title, subtitle, icon and the turning arrow.
class ExpansionHeader : public QAbstractButton {
public:
    ExpansionHeader(ExpansionCard* card, const QString& title)
        : QAbstractButton(card)
        , _card(card)
        , _state(new StateLayer(this)) {
        setText(title);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QString subtitle;
    Icon icon;

    int preferredHeight() const { return subtitle.isEmpty() ? 56 : 72; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorRoles& c = Theme::instance().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal open = _card->_open->value();
        const QRectF row = rect();
        if (const qreal layer = _state->opacity(); layer > 0.0) {
            paint::roundedFill(painter, row, theme::kRadiusMedium,
                               theme::withAlpha(c.onSurface, layer));
        }
        const QColor titleColor = theme::mix(c.onSurface, c.primary, open);
        qreal x = row.left() + kPad;
        if (!icon.isNull()) {
            theme::paintIcon(painter,
                             QRectF(x, row.center().y() - theme::kIconSize / 2.0, theme::kIconSize,
                                    theme::kIconSize),
                             icon, theme::mix(c.onSurfaceVariant, c.primary, open));
            x += theme::kIconSize + kPad;
        }
        const QRectF arrow(row.right() - kPad - theme::kIconSize,
                           row.center().y() - theme::kIconSize / 2.0, theme::kIconSize,
                           theme::kIconSize);
        const QRectF text(x, row.top(), arrow.left() - theme::kSpace8 - x, row.height());
        const QFont titleFont = Theme::instance().font(TypeStyle::titleMedium);
        const QFont subFont = Theme::instance().font(TypeStyle::bodyMedium);
        const qreal titleLine = Theme::instance().lineHeight(TypeStyle::titleMedium);
        const qreal subLine = Theme::instance().lineHeight(TypeStyle::bodyMedium);
        const qreal block = titleLine + (subtitle.isEmpty() ? 0 : subLine);
        const qreal top = text.center().y() - block / 2.0;
        painter.setFont(titleFont);
        painter.setPen(titleColor);
        painter.drawText(
            QRectF(text.left(), top, text.width(), titleLine),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(titleFont).elidedText(this->text(), Qt::ElideRight, text.width()));
        if (!subtitle.isEmpty()) {
            painter.setFont(subFont);
            painter.setPen(c.onSurfaceVariant);
            painter.drawText(
                QRectF(text.left(), top + titleLine, text.width(), subLine),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QFontMetricsF(subFont).elidedText(subtitle, Qt::ElideRight, text.width()));
        }
        // The arrow turns half a turn as the card opens.
        painter.save();
        painter.translate(arrow.center());
        painter.rotate(180.0 * open);
        theme::paintIcon(
            painter, QRectF(-arrow.width() / 2, -arrow.height() / 2, arrow.width(), arrow.height()),
            theme::icon("expand_more"), theme::mix(c.onSurfaceVariant, c.primary, open));
        painter.restore();
        if (paint::showsFocusRing(this)) {
            painter.setClipping(false);
            painter.setPen(QPen(c.goldText, 2.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(row.adjusted(1, 1, -1, -1), theme::kRadiusMedium,
                                    theme::kRadiusMedium);
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    ExpansionCard* _card;
    StateLayer* _state;
};

ExpansionCard::ExpansionCard(const QString& title, QWidget* parent)
    : QWidget(parent)
    , _header(new ExpansionHeader(this, title))
    , _open(new AnimatedValue(this, 0.0, theme::kShort4, theme::Easing::standard)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(_header, &QAbstractButton::toggled, this, [this](bool on) {
        _open->setTarget(on ? 1.0 : 0.0, Animate::yes);
        if (_body != nullptr && on) {
            _body->show();
        }
        Q_EMIT expandedChanged(on);
    });
    connect(_open, &AnimatedValue::valueChanged, this, [this] {
        updateGeometry();
        _relayout();
        _header->update();
    });
    connect(_open, &AnimatedValue::finished, this, [this] {
        if (_body != nullptr && _open->value() == 0.0) {
            _body->hide();
        }
    });
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        update();
        _header->update();
    });
}

void ExpansionCard::setSubtitle(const QString& subtitle) {
    static_cast<ExpansionHeader*>(_header)->subtitle = subtitle;
    _header->setAccessibleDescription(subtitle);
    updateGeometry();
    _relayout();
}

void ExpansionCard::setIcon(Icon icon) {
    static_cast<ExpansionHeader*>(_header)->icon = icon;
    _header->update();
}

void ExpansionCard::setBody(QWidget* body) {
    delete _body;
    _body = body;
    body->setParent(this);
    body->setVisible(isExpanded());
    updateGeometry();
    _relayout();
}

bool ExpansionCard::isExpanded() const {
    return _header->isChecked();
}

void ExpansionCard::setExpanded(bool expanded, Animate animate) {
    if (expanded == isExpanded()) {
        return;
    }
    _header->setChecked(expanded);
    if (animate == Animate::no) {
        _open->finish();
        if (_body != nullptr) {
            _body->setVisible(expanded);
        }
    }
}

int ExpansionCard::_headerHeight() const {
    return static_cast<ExpansionHeader*>(_header)->preferredHeight();
}

int ExpansionCard::_bodyHeight(int width) const {
    if (_body == nullptr) {
        return 0;
    }
    const int inner = width - 2 * theme::kFocusMargin - 2 * kPad;
    const int natural = _body->hasHeightForWidth() ? _body->heightForWidth(inner)
                        : _body->layout() != nullptr && _body->layout()->hasHeightForWidth()
                            ? _body->layout()->totalHeightForWidth(inner)
                            : _body->sizeHint().height();
    return natural + kPad;
}

QSize ExpansionCard::sizeHint() const {
    const int width = std::max(320, _body != nullptr ? _body->sizeHint().width() + 2 * kPad : 0);
    const int open = qRound(_bodyHeight(width) * _open->value());
    return {width + 2 * theme::kFocusMargin, _headerHeight() + open + 2 * theme::kFocusMargin};
}

QSize ExpansionCard::minimumSizeHint() const {
    const int open = qRound(_bodyHeight(width()) * _open->value());
    return {200, _headerHeight() + open + 2 * theme::kFocusMargin};
}

void ExpansionCard::resizeEvent(QResizeEvent*) {
    _relayout();
}

void ExpansionCard::_relayout() {
    const QRectF shape = cardShape(*this);
    _header->setGeometry(
        QRectF(shape.left(), shape.top(), shape.width(), _headerHeight()).toRect());
    if (_body != nullptr) {
        const int full = _bodyHeight(width()) - kPad;
        _body->setGeometry(qRound(shape.left()) + kPad, qRound(shape.top()) + _headerHeight(),
                           qRound(shape.width()) - 2 * kPad, full);
    }
    update();
}

void ExpansionCard::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    const QRectF shape = cardShape(*this);
    paint::roundedFill(painter, shape, theme::kRadiusMedium, c.surface);
    paint::roundedOutline(painter, shape, theme::kRadiusMedium, c.outlineVariant);
}

} // namespace orvanta
