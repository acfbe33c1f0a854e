#include "ui/components/snackbar.h"

#include "ui/components/button.h"
#include "ui/components/paint.h"
#include "ui/theme/animated_value.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

namespace orvanta {

namespace {

constexpr int kHeight = 48;           // one line of text
constexpr int kMaxWidth = 560;        // widest bar
constexpr int kBottom = 24;           // gap to the window's bottom edge
constexpr int kActionTimeout = 10000; // a message with an action stays longer

} // namespace

Snackbar::Snackbar(QWidget* window)
    : QWidget(window)
    , _actionButton(new Button(Button::Kind::text, QString(), this))
    , _timer(new QTimer(this))
    , _progress(new AnimatedValue(this, 0.0, theme::kShort4, theme::Easing::standardDecelerate)) {
    setObjectName(QStringLiteral("snackbar"));
    setAccessibleName(QStringLiteral("Message"));
    _actionButton->setContentRole(&ColorRoles::inversePrimary);
    _timer->setSingleShot(true);
    connect(_timer, &QTimer::timeout, this, &Snackbar::dismiss);
    connect(_actionButton, &QAbstractButton::clicked, this, [this] {
        std::function<void()> action = _current ? _current->action : nullptr;
        dismiss();
        if (action) {
            action();
        }
    });
    connect(_progress, &AnimatedValue::valueChanged, this, [this] { _place(); });
    connect(_progress, &AnimatedValue::finished, this, [this] {
        if (_progress->target() == 0.0) {
            hide();
            _current.reset();
            _next();
        }
    });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    window->installEventFilter(this);
    hide();
}

Snackbar* Snackbar::of(QWidget* host) {
    return host->window()->findChild<Snackbar*>(QStringLiteral("snackbar"),
                                                Qt::FindDirectChildrenOnly);
}

void Snackbar::show(QWidget* host, const QString& text, const QString& actionText,
                    std::function<void()> action) {
    Snackbar* bar = of(host);
    if (bar == nullptr) {
        bar = new Snackbar(host->window());
    }
    bar->_enqueue({text, actionText, std::move(action)});
}

QString Snackbar::currentText() const {
    return _current ? _current->text : QString();
}

void Snackbar::_enqueue(Message message) {
    _queue.push_back(std::move(message));
    if (!_current) {
        _next();
    }
}

void Snackbar::_next() {
    if (_queue.empty()) {
        return;
    }
    _current = std::move(_queue.front());
    _queue.pop_front();
    _actionButton->setText(_current->actionText);
    _actionButton->setVisible(!_current->actionText.isEmpty());
    _actionButton->adjustSize();
    setAccessibleDescription(_current->text);
    QWidget::show();
    raise();
    _place();
    update();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    _progress->setTarget(1.0, Animate::yes);
    _timer->start(_current->actionText.isEmpty() ? theme::kSnackbarTimeout : kActionTimeout);
}

void Snackbar::dismiss() {
    if (!_current) {
        return;
    }
    _timer->stop();
    if (Theme::instance().reducedMotion() || !_progress->isRunning()) {
        _progress->setTarget(0.0, Animate::no);
        hide();
        _current.reset();
        _next();
        return;
    }
    _progress->setTarget(0.0, Animate::yes);
}

QSize Snackbar::sizeHint() const {
    const QFontMetricsF metrics(Theme::instance().font(TypeStyle::bodyMedium));
    const int action = _actionButton->isVisibleTo(this) ? _actionButton->sizeHint().width() : 0;
    const int width =
        qCeil(metrics.horizontalAdvance(currentText())) + 2 * theme::kSpace16 + action;
    return {std::min(width, kMaxWidth), kHeight};
}

void Snackbar::_place() {
    const QWidget* window = parentWidget();
    const QSize size = sizeHint().boundedTo(QSize(window->width() - 2 * theme::kSpace16, kHeight));
    // Slides up a little as it fades in.
    const int y = window->height() - kBottom - size.height() +
                  qRound(theme::kSpace16 * (1.0 - _progress->value()));
    setGeometry((window->width() - size.width()) / 2, y, size.width(), size.height());
    const QSize action = _actionButton->sizeHint();
    _actionButton->setGeometry(size.width() - action.width() - theme::kSpace8 + theme::kFocusMargin,
                               (size.height() - action.height()) / 2, action.width(),
                               action.height());
    update();
}

void Snackbar::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(_progress->value());
    const QRectF shape = rect();
    paint::roundedFill(painter, shape, theme::kRadiusExtraSmall, c.inverseSurface);
    painter.setFont(Theme::instance().font(TypeStyle::bodyMedium));
    painter.setPen(c.inverseOnSurface);
    const qreal right =
        _actionButton->isVisibleTo(this) ? _actionButton->x() : shape.right() - theme::kSpace16;
    const QRectF textArea(theme::kSpace16, 0, right - theme::kSpace16, shape.height());
    painter.drawText(
        textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        QFontMetricsF(painter.font()).elidedText(currentText(), Qt::ElideRight, textArea.width()));
}

bool Snackbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && _current) {
        _place();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
