#include "ui/components/expansion_card.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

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
    QPointer<QWidget> leading;
    QFont::Weight titleWeight = QFont::Medium;
    bool boldTitle = false;

    // The subtitle wraps onto up to three lines when the row is too narrow
    // for it, and the row grows with it.
    int preferredHeight(int rowWidth) const {
        if (subtitle.isEmpty()) {
            return 56;
        }
        const qreal titleLine = Theme::instance().lineHeight(TypeStyle::titleMedium);
        const int lines = _subtitleLines(_textWidth(rowWidth));
        return std::max(72, qCeil(28 + titleLine + lines * _subLine()));
    }

private:
    static constexpr int kMaxSubtitleLines = 3;

    static qreal _subLine() { return Theme::instance().lineHeight(TypeStyle::bodyMedium); }

    qreal _textWidth(qreal rowWidth) const {
        qreal x = kPad;
        if (leading) {
            x += leading->width() + kPad;
        } else if (!icon.isNull()) {
            x += theme::kIconSize + kPad;
        }
        return std::max<qreal>(1.0, rowWidth - kPad - theme::kIconSize - theme::kSpace8 - x);
    }

    int _subtitleLines(qreal textWidth) const {
        const QFontMetricsF metrics(Theme::instance().font(TypeStyle::bodyMedium));
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap, subtitle);
        return std::clamp(qCeil(bounds.height() / _subLine() - 0.01), 1, kMaxSubtitleLines);
    }

public:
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
        if (leading) {
            x += leading->width() + kPad;
        } else if (!icon.isNull()) {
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
        QFont titleFont = Theme::instance().font(TypeStyle::titleMedium);
        if (boldTitle) {
            titleFont.setWeight(titleWeight);
        }
        const QFont subFont = Theme::instance().font(TypeStyle::bodyMedium);
        const qreal titleLine = Theme::instance().lineHeight(TypeStyle::titleMedium);
        const qreal subLine = Theme::instance().lineHeight(TypeStyle::bodyMedium);
        const int lines = subtitle.isEmpty() ? 0 : _subtitleLines(text.width());
        const qreal block = titleLine + lines * subLine;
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
            const QRectF area(text.left(), top + titleLine, text.width(), lines * subLine);
            if (lines == 1) {
                painter.drawText(
                    area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetricsF(subFont).elidedText(subtitle, Qt::ElideRight, text.width()));
            } else {
                painter.save();
                painter.setClipRect(area);
                painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
                painter.restore();
            }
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

    void resizeEvent(QResizeEvent*) override {
        if (leading) {
            leading->move(kPad, (height() - leading->height()) / 2);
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
    // The height follows the width: a wrapped subtitle or body grows taller
    // as the card narrows.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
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

void ExpansionCard::setLeading(QWidget* leading) {
    auto* header = static_cast<ExpansionHeader*>(_header);
    delete header->leading;
    header->leading = leading;
    leading->setParent(header);
    leading->setAttribute(Qt::WA_TransparentForMouseEvents);
    leading->resize(leading->sizeHint());
    leading->move(kPad, (header->height() - leading->height()) / 2);
    leading->show();
    header->update();
}

void ExpansionCard::setTitleWeight(QFont::Weight weight) {
    auto* header = static_cast<ExpansionHeader*>(_header);
    header->titleWeight = weight;
    header->boldTitle = true;
    header->update();
}

void ExpansionCard::setAccent(const QColor& color) {
    _accent = color;
    update();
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
    const int cardWidth = _sized ? width() : 320 + 2 * theme::kFocusMargin;
    return _headerHeight(cardWidth);
}

int ExpansionCard::_headerHeight(int cardWidth) const {
    return static_cast<ExpansionHeader*>(_header)->preferredHeight(cardWidth -
                                                                   2 * theme::kFocusMargin);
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
    const int width = std::max(320, _body != nullptr ? _body->sizeHint().width() + 2 * kPad : 0) +
                      2 * theme::kFocusMargin;
    return {width, heightForWidth(_sized ? this->width() : width)};
}

QSize ExpansionCard::minimumSizeHint() const {
    return {200, heightForWidth(_sized ? width() : sizeHint().width())};
}

int ExpansionCard::heightForWidth(int width) const {
    const int open = qRound(_bodyHeight(width) * _open->value());
    return _headerHeight(width) + open + 2 * theme::kFocusMargin;
}

void ExpansionCard::resizeEvent(QResizeEvent* event) {
    _sized = true;
    if (event->size().width() != event->oldSize().width()) {
        updateGeometry();
    }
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
    if (_accent.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing);
        paint::roundedOutline(painter, shape, theme::kRadiusMedium, _accent, 2.0);
    } else {
        paint::roundedOutline(painter, shape, theme::kRadiusMedium, c.outlineVariant);
    }
}

} // namespace orvanta
