/*
 * Plays a timed overlay above a page that is already in place, then removes the overlay and hands
 * focus to the page. The first show starts the animation, whose values go through _frame to become
 * the opacities that the overlay, medal and title are drawn with. Both the animation's end and
 * reduced motion lead to _finish, which takes effect once. The medal and title are children of the
 * overlay and die with it, so _frame checks the overlay pointer before touching them.
 */
#include "ui/onboarding/startup_intro.h"

#include "ui/components/brand_logo.h"
#include "ui/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace orvanta {

namespace {

constexpr qreal kLogoSize = 172;
constexpr int kTitleGap = 28;       // between the medal and the title
constexpr double kTitleFrom = 0.35; // the title fades in over this part
constexpr double kTitleTo = 0.6;
constexpr qreal kTitleTracking = 2.0; // slightly wide letters

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// The overlay: the page colour at the overlay's opacity, the medal and the
// title. Painting reads the intro's progress; it changes nothing.
class IntroOverlay : public QWidget {
public:
    IntroOverlay(QWidget* parent, StartupIntro* intro)
        : QWidget(parent)
        , _intro(intro) {
        setObjectName(QStringLiteral("startupIntroOverlay"));
        // Nothing is filled in behind the overlay, so the page below shows through as the painted
        // colour loses opacity.
        setAttribute(Qt::WA_NoSystemBackground);
    }

    double opacity = 1.0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(),
                         theme::withAlpha(Theme::instance().colors().pageBackground, opacity));
    }

    // A tap anywhere skips ahead to the fade.
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        _intro->skip();
    }

private:
    StartupIntro* _intro;
};

// "Orvanta" in heavy headline type, navy on light and white on dark, at an
// opacity.
class IntroTitle : public QWidget {
public:
    explicit IntroTitle(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("startupIntroTitle"));
        // Lets a tap on the letters reach the overlay, which skips to the fade.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(QStringLiteral("Orvanta"));
    }

    double opacity = 0.0;

    // Measuring and painting both take the font from here; a difference in weight or tracking
    // would make the size hint wrong for the drawn text.
    static QFont titleFont() {
        QFont font = Theme::instance().font(TypeStyle::headlineLarge);
        font.setWeight(QFont::Black);
        font.setLetterSpacing(QFont::AbsoluteSpacing, kTitleTracking);
        return font;
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(titleFont());
        return {metrics.horizontalAdvance(QStringLiteral("Orvanta")) + 8, metrics.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (opacity <= 0.0) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor ink =
            Theme::instance().isDark() ? QColor(Qt::white) : QColor::fromRgb(theme::kNavy);
        painter.setPen(theme::withAlpha(ink, opacity));
        painter.setFont(titleFont());
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Orvanta"));
    }
};

} // namespace

StartupIntro::StartupIntro(QWidget* following, QWidget* parent)
    : QWidget(parent)
    , _following(following)
    , _animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("startupIntro"));
    following->setParent(this);

    // Created after the page becomes a child, so it stacks above it.
    auto* overlay = new IntroOverlay(this, this);
    _overlay = overlay;
    _logo = new BrandLogo(kLogoSize, overlay);
    // The medal here is a picture: taps belong to the overlay.
    _logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    _title = new IntroTitle(overlay);
    auto* column = new QVBoxLayout(overlay);
    column->addStretch(1);
    column->addWidget(_logo, 0, Qt::AlignHCenter);
    column->addSpacing(kTitleGap);
    column->addWidget(_title, 0, Qt::AlignHCenter);
    column->addStretch(1);

    _animation->setObjectName(QStringLiteral("startupIntroAnimation"));
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(kDurationMs);
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _frame(value.toDouble()); });
    connect(_animation, &QVariantAnimation::finished, this, &StartupIntro::_finish);
    // Sets the opening opacities before the first paint, as the animation has not started yet.
    _frame(0.0);
}

// Under reduced motion the animation never runs, so this stays at 0 even though isDone() is true.
double StartupIntro::progress() const {
    return _animation->currentValue().toDouble();
}

void StartupIntro::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times, but the intro plays only on the first.
    if (_started) {
        return;
    }
    _started = true;
    if (Theme::instance().reducedMotion()) {
        // finished() is emitted during the show itself on this path, so listeners must connect
        // before showing the intro.
        _finish();
        return;
    }
    _animation->start();
}

void StartupIntro::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the page and the overlay, so both are given the full area here.
    _following->setGeometry(rect());
    if (_overlay) {
        _overlay->setGeometry(rect());
        _overlay->raise();
    }
}

void StartupIntro::skip() {
    if (_done || _animation->state() != QAbstractAnimation::Running) {
        return;
    }
    const int fadeStart = qRound(kFadeStart * kDurationMs);
    // The fade starts at 0.84 * 2500 = 2100 ms. The comparison keeps a tap during the fade from
    // winding the animation back.
    if (_animation->currentTime() < fadeStart) {
        _animation->setCurrentTime(fadeStart);
    }
}

void StartupIntro::_frame(double value) {
    if (!_overlay) {
        return;
    }
    auto* overlay = static_cast<IntroOverlay*>(_overlay.data());
    const QEasingCurve easeIn(QEasingCurve::InQuad);
    const QEasingCurve easeOut(QEasingCurve::OutQuad);
    // Eased in, so the fade starts gently: at value 0.92 it is halfway through its part, InQuad
    // gives 0.25 and the overlay keeps an opacity of 0.75.
    const double fade =
        value <= kFadeStart
            ? 0.0
            : easeIn.valueForProgress(clamp01((value - kFadeStart) / (1.0 - kFadeStart)));
    overlay->opacity = 1.0 - fade;
    auto* title = static_cast<IntroTitle*>(_title);
    // The product lets the title fade in by itself and later fade out with the overlay. At value
    // 0.475 its own part is half done, OutQuad gives 0.75 and the overlay is still at 1, so the
    // title is at 0.75.
    title->opacity =
        overlay->opacity *
        easeOut.valueForProgress(clamp01((value - kTitleFrom) / (kTitleTo - kTitleFrom)));
    // Only while fading does the medal need an opacity of its own; the effect
    // is small (the medal's own square) and goes when the overlay goes.
    if (fade > 0.0) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(_logo->graphicsEffect());
        if (effect == nullptr) {
            effect = new QGraphicsOpacityEffect(_logo);
            _logo->setGraphicsEffect(effect);
        }
        effect->setOpacity(overlay->opacity);
    }
    // The opacities are plain fields, so changing them does not schedule a repaint.
    overlay->update();
    title->update();
}

void StartupIntro::_finish() {
    if (_done) {
        return;
    }
    _done = true;
    if (_overlay) {
        // deleteLater waits for the event loop, so hiding comes first to uncover the page at once.
        _overlay->hide();
        _overlay->deleteLater();
    }
    _following->setFocus(Qt::OtherFocusReason);
    Q_EMIT finished();
}

} // namespace orvanta
