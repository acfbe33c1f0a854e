#include "ui/theme/theme.h"

#include "ui/theme/color_scheme.h"
#include "ui/theme/m3_proxy_style.h"
#include "ui/theme/system_appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QPointer>
#include <QVariantAnimation>

#include <array>

namespace orvanta {

namespace theme {

QEasingCurve easingCurve(Easing easing) {
    const auto bezier = [](QPointF c1, QPointF c2) {
        // Without the BezierSpline type Qt ignores the segments and stays linear.
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(c1, c2, QPointF(1.0, 1.0));
        return curve;
    };
    switch (easing) {
    case Easing::standard:
        return bezier({0.2, 0.0}, {0.0, 1.0});
    case Easing::standardDecelerate:
        return bezier({0.0, 0.0}, {0.0, 1.0});
    case Easing::standardAccelerate:
        return bezier({0.3, 0.0}, {1.0, 1.0});
    case Easing::emphasizedDecelerate:
        return bezier({0.05, 0.7}, {0.1, 1.0});
    case Easing::emphasizedAccelerate:
        return bezier({0.3, 0.0}, {0.8, 0.15});
    case Easing::linear:
        return QEasingCurve(QEasingCurve::Linear);
    case Easing::outCubic:
        return QEasingCurve(QEasingCurve::OutCubic);
    }
    return QEasingCurve(QEasingCurve::Linear);
}

TypeSpec typeSpec(TypeStyle style) {
    static constexpr std::array<TypeSpec, 15> kSpecs{{
        {57, 64, 400, -0.25}, // displayLarge
        {45, 52, 400, 0.0},   // displayMedium
        {36, 44, 400, 0.0},   // displaySmall
        {32, 40, 400, 0.0},   // headlineLarge
        {28, 36, 400, 0.0},   // headlineMedium
        {24, 32, 400, 0.0},   // headlineSmall
        {22, 28, 400, 0.0},   // titleLarge
        {16, 24, 500, 0.15},  // titleMedium
        {14, 20, 500, 0.1},   // titleSmall
        {16, 24, 400, 0.5},   // bodyLarge
        {14, 20, 400, 0.25},  // bodyMedium
        {12, 16, 400, 0.4},   // bodySmall
        {14, 20, 500, 0.1},   // labelLarge
        {12, 16, 500, 0.5},   // labelMedium
        {11, 16, 500, 0.5},   // labelSmall
    }};
    return kSpecs[static_cast<std::size_t>(style)];
}

ColorRoles buildTheme(Brightness brightness) {
    const bool dark = brightness == Brightness::dark;
    // Every role grows from the navy; only the secondary role is the gold
    // itself, so selection states stay a calm navy-grey and gold keeps its
    // meaning for rewards and progress.
    ColorRoles roles = generateScheme(kSeed, std::nullopt, brightness);
    roles.secondary = QColor::fromRgb(kGold);
    roles.pageBackground = QColor::fromRgb(dark ? kPageDark : kPageLight);
    roles.brandNavy = QColor::fromRgb(kNavy);
    roles.onBrandNavy = QColor(Qt::white);
    roles.brandGold = QColor::fromRgb(kGold);
    roles.onBrandGold = QColor::fromRgb(kOnGold);
    roles.goldText = QColor::fromRgb(dark ? kGold : kGoldDeep);
    roles.success = QColor::fromRgb(kGreen);
    roles.warning = QColor::fromRgb(kOrange);
    roles.danger = QColor::fromRgb(kRed);
    return roles;
}

QColor blend(const QColor& base, const QColor& overlay, qreal opacity) {
    const qreal a = overlay.alphaF() * opacity;
    return QColor::fromRgbF(static_cast<float>(base.redF() * (1 - a) + overlay.redF() * a),
                            static_cast<float>(base.greenF() * (1 - a) + overlay.greenF() * a),
                            static_cast<float>(base.blueF() * (1 - a) + overlay.blueF() * a),
                            static_cast<float>(base.alphaF() + (1 - base.alphaF()) * a));
}

QColor withAlpha(const QColor& color, qreal opacity) {
    QColor out = color;
    out.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return out;
}

QColor mix(const QColor& from, const QColor& to, qreal t) {
    const auto lerp = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace theme

namespace {

ColorRoles mixedRoles(const ColorRoles& from, const ColorRoles& to, qreal t) {
    ColorRoles out = to;
    for (const theme::RoleName& role : theme::generatedRoles()) {
        out.*role.member = theme::mix(from.*role.member, to.*role.member, t);
    }
    out.pageBackground = theme::mix(from.pageBackground, to.pageBackground, t);
    out.goldText = theme::mix(from.goldText, to.goldText, t);
    return out;
}

QString loadFont(const QString& resource, const QString& fallback) {
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallback : families.first();
}

} // namespace

Theme& Theme::instance() {
    static QPointer<Theme> theme;
    if (theme.isNull()) {
        theme = new Theme();
    }
    return *theme;
}

Theme::Theme()
    : QObject(QCoreApplication::instance()) {
    _family = loadFont(QStringLiteral(":/fonts/Roboto-Regular.ttf"), _family);
    loadFont(QStringLiteral(":/fonts/Roboto-Medium.ttf"), _family);
    loadFont(QStringLiteral(":/fonts/Roboto-Bold.ttf"), _family);
    loadFont(QStringLiteral(":/fonts/Roboto-Black.ttf"), _family);
    _iconFamily = loadFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"), _iconFamily);

    _transition = new QVariantAnimation(this);
    _transition->setStartValue(0.0);
    _transition->setEndValue(1.0);
    _transition->setEasingCurve(theme::easingCurve(theme::Easing::standard));
    connect(_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _shown = mixedRoles(_from, _target, value.toReal());
        Q_EMIT changed();
    });

    setSystemAppearance(readPlatformAppearance());
}

Theme::~Theme() = default;

void Theme::install(QApplication& application) {
    _application = &application;
    QApplication::setStyle(new M3ProxyStyle());
    QApplication::setFont(font(TypeStyle::bodyMedium));
    _applyPalette();
}

QFont Theme::font(TypeStyle style) const {
    const theme::TypeSpec type = theme::typeSpec(style);
    QFont font(_family);
    font.setPixelSize(type.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(type.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, type.tracking);
    return font;
}

int Theme::lineHeight(TypeStyle style) const {
    return theme::typeSpec(style).lineHeight;
}

QFont Theme::iconFont(int pixelSize) const {
    QFont font(_iconFamily);
    font.setPixelSize(pixelSize);
    // An icon the font lacks must not be drawn from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool Theme::reducedMotion() const {
    if (_reducedMotionOverride) {
        return *_reducedMotionOverride;
    }
    return _system && _system->reducedMotion();
}

int Theme::duration(int milliseconds) const {
    return reducedMotion() ? 0 : milliseconds;
}

void Theme::setAppearance(Appearance appearance) {
    _appearance = appearance;
    _refresh(true);
}

void Theme::setReducedMotionOverride(std::optional<bool> reduced) {
    _reducedMotionOverride = reduced;
    _refresh(false);
}

void Theme::setSystemAppearance(std::unique_ptr<SystemAppearance> source) {
    _system = std::move(source);
    if (_system) {
        connect(_system.get(), &SystemAppearance::changed, this, [this] { _refresh(true); });
    }
    _refresh(false);
}

void Theme::_refresh(bool animate) {
    Brightness wanted = Brightness::light;
    if (_appearance == Appearance::dark) {
        wanted = Brightness::dark;
    } else if (_appearance == Appearance::system && _system && _system->brightness()) {
        wanted = *_system->brightness();
    }
    const bool first = _target.primary == QColor();
    if (first || wanted != _brightness) {
        _brightness = wanted;
        _from = _shown;
        _target = theme::buildTheme(wanted);
        _transition->stop();
        if (animate && !first && !reducedMotion()) {
            _transition->setDuration(theme::kShort4);
            _transition->start();
        } else {
            _shown = _target;
        }
        _applyPalette();
    }
    if (reducedMotion() && _transition->state() == QAbstractAnimation::Running) {
        _transition->setCurrentTime(_transition->duration());
        _transition->stop();
    }
    Q_EMIT changed();
}

void Theme::_applyPalette() {
    if (_application == nullptr) {
        return;
    }
    const ColorRoles& c = _target;
    QPalette palette;
    palette.setColor(QPalette::Window, c.pageBackground);
    palette.setColor(QPalette::WindowText, c.onSurface);
    palette.setColor(QPalette::Base, isDark() ? c.surfaceContainerLow : c.surfaceContainerLowest);
    palette.setColor(QPalette::AlternateBase, c.surfaceContainerLow);
    palette.setColor(QPalette::Text, c.onSurface);
    palette.setColor(QPalette::Button, c.surfaceContainerHigh);
    palette.setColor(QPalette::ButtonText, c.onSurface);
    palette.setColor(QPalette::BrightText, c.onError);
    palette.setColor(QPalette::Highlight, c.primary);
    palette.setColor(QPalette::HighlightedText, c.onPrimary);
    palette.setColor(QPalette::Link, c.primary);
    palette.setColor(QPalette::LinkVisited, c.tertiary);
    palette.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    palette.setColor(QPalette::ToolTipBase, c.inverseSurface);
    palette.setColor(QPalette::ToolTipText, c.inverseOnSurface);
    palette.setColor(QPalette::Light, c.outlineVariant);
    palette.setColor(QPalette::Midlight, c.outlineVariant);
    palette.setColor(QPalette::Mid, c.outline);
    palette.setColor(QPalette::Dark, c.outline);
    palette.setColor(QPalette::Shadow, c.shadow);
    const QColor disabledText = theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    QApplication::setPalette(palette);
}

} // namespace orvanta
