#pragma once

// The look of the app as data: colour roles, type styles, shape, spacing,
// sizes and motion. Widgets read these tokens and never name colours or
// measures of their own, except the fixed meaning colours below.

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QObject>

#include <memory>
#include <optional>

class QApplication;
class QVariantAnimation;

namespace orvanta {

class SystemAppearance;

enum class Brightness { light, dark };

// Semantic colour roles for one brightness.
struct ColorRoles {
    QColor primary;              // filled buttons, active tracks and fills, focused field borders
    QColor onPrimary;            // text and icons on primary
    QColor primaryContainer;     // switch handle while touched, selected text in fields
    QColor onPrimaryContainer;   // text on primaryContainer
    QColor inversePrimary;       // snack-bar action text
    QColor secondary;            // the brand gold as a role: focus rings, gold emphasis
    QColor onSecondary;          // generated partner of the secondary palette; never text on gold
    QColor secondaryContainer;   // selection: tonal buttons, selected chips and segments, nav pill
    QColor onSecondaryContainer; // text and icons on secondaryContainer
    QColor tertiary;             // rare accents
    QColor onTertiary;           // text on tertiary
    QColor tertiaryContainer;    // rare accent containers
    QColor onTertiaryContainer;  // text on tertiaryContainer
    QColor error;                // error text, error borders
    QColor onError;              // text on error
    QColor errorContainer;       // save-problem banner, error cards
    QColor onErrorContainer;     // text on errorContainer
    QColor surfaceDim;           // dimmed surface
    QColor surface;              // default surface of components (outlined cards, bars)
    QColor surfaceBright;        // bright surface
    QColor surfaceContainerLowest;  // text-input backgrounds in light
    QColor surfaceContainerLow;     // elevated cards, bottom sheet
    QColor surfaceContainer;        // menus, bottom navigation bar
    QColor surfaceContainerHigh;    // dialogs
    QColor surfaceContainerHighest; // filled cards, inactive tracks, ring and bar tracks
    QColor onSurface;               // main text
    QColor surfaceVariant;          // legacy variant surface
    QColor onSurfaceVariant;        // secondary text, inactive icons, unchecked boxes
    QColor inverseSurface;          // snack-bars, hover hints, the slider value label
    QColor inverseOnSurface;        // text on inverseSurface
    QColor outline;                 // outlined buttons, chips and fields
    QColor outlineVariant;          // dividers, outlined cards
    QColor shadow;                  // elevation shadows
    QColor scrim;                   // behind dialogs and sheets
    QColor surfaceTint;             // tint of elevated surfaces

    QColor pageBackground; // behind every page
    QColor brandNavy;      // the exact navy: header bands, the medal ribbon
    QColor onBrandNavy;    // text on brandNavy
    QColor brandGold;      // rewards, XP, rings, bars, badge icons
    QColor onBrandGold;    // text on a gold fill
    QColor goldText;       // gold used as text or a small icon on a surface
    QColor success;        // done and complete
    QColor warning;        // warnings
    QColor danger;         // destructive emphasis
};

// Type styles.
enum class TypeStyle {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium, // page headings of first-run pages
    headlineSmall,  // dialog headlines
    titleLarge,     // top bar titles, large numbers in cards
    titleMedium,    // card titles, section titles
    titleSmall,     // small titles
    bodyLarge,      // text field input and labels, list row titles
    bodyMedium,     // body text
    bodySmall,      // supporting text, hints
    labelLarge,     // buttons, chips, tabs
    labelMedium,    // navigation labels, slider value labels
    labelSmall,     // badges and tiny labels
};

namespace theme {

// Fixed colours that carry meaning on every screen, the same in both themes.
inline constexpr QRgb kSeed = 0x14213D;      // the navy the scheme grows from
inline constexpr QRgb kGold = 0xE2B33C;      // rewards, XP and things in progress
inline constexpr QRgb kGoldDeep = 0x785A00;  // gold as text on light surfaces (6.1:1)
inline constexpr QRgb kOnGold = 0x251A00;    // text on a gold fill (8.8:1)
inline constexpr QRgb kGreen = 0x2E9E5B;     // done and complete
inline constexpr QRgb kRed = 0xD64545;       // destructive emphasis
inline constexpr QRgb kOrange = 0xFF7A1A;    // warnings
inline constexpr QRgb kNavy = 0x14213D;      // brand navy
inline constexpr QRgb kPageLight = 0xF5F6FA; // page background, light
inline constexpr QRgb kPageDark = 0x0D1526;  // page background, dark

// Corner radii (px).
inline constexpr qreal kRadiusExtraSmall = 4;  // text fields, menus, snack-bars, hover hints
inline constexpr qreal kRadiusSmall = 8;       // chips
inline constexpr qreal kRadiusMedium = 12;     // cards
inline constexpr qreal kRadiusLarge = 16;      // expansion cards when open, large tiles
inline constexpr qreal kRadiusExtraLarge = 28; // dialogs, the top of bottom sheets

// Spacing scale (px).
inline constexpr int kSpace4 = 4;   // icon to label inside a control
inline constexpr int kSpace8 = 8;   // icon to label in buttons, gaps in a row of chips
inline constexpr int kSpace12 = 12; // text-button padding, gaps between related rows
inline constexpr int kSpace16 = 16; // card, list-row and field padding; narrow page margin
inline constexpr int kSpace24 = 24; // button padding, dialog padding, wide page margin
inline constexpr int kSpace32 = 32; // gap above a section title
inline constexpr int kSpace48 = 48; // room below the last element of a page

// Component sizes (px).
inline constexpr int kNavigationBreakpoint = 840; // window width from which the side rail shows
inline constexpr int kButtonHeight = 40;          // every button and segmented button
inline constexpr int kChipHeight = 32;            // chips
inline constexpr int kTextFieldHeight = 56;       // outlined text fields and drop-downs
inline constexpr int kListRowHeight = 56;         // one-line rows (radio, check box, switch)
inline constexpr int kStateLayerSize = 40;        // touch target of small controls
inline constexpr int kIconSize = 24;              // icons on their own
inline constexpr int kSmallIconSize = 18;         // icons inside buttons and chips
inline constexpr int kFocusRingWidth = 3;         // keyboard focus ring
inline constexpr int kFocusRingOffset = 2;        // gap between a control and its focus ring
inline constexpr int kFocusMargin = 5;            // room kept around a control for its focus ring
inline constexpr int kDialogMinWidth = 280;       // narrowest dialog
inline constexpr int kDialogMaxWidth = 560;       // widest dialog
inline constexpr int kSheetMaxWidth = 640;        // widest bottom sheet

// State layers: content colour over the container at these opacities.
inline constexpr qreal kHoverOpacity = 0.08;             // pointer over a control
inline constexpr qreal kFocusOpacity = 0.12;             // keyboard focus
inline constexpr qreal kPressedOpacity = 0.12;           // pressed
inline constexpr qreal kDisabledContainerOpacity = 0.12; // container of a disabled control
inline constexpr qreal kDisabledContentOpacity = 0.38;   // content of a disabled control
inline constexpr qreal kScrimOpacity = 0.32;             // scrim behind dialogs and sheets

// Durations (ms) before the reduced-motion scale.
inline constexpr int kShort2 = 100;           // hover fades
inline constexpr int kShort3 = 150;           // press fades
inline constexpr int kShort4 = 200;           // exits, expansion, theme change
inline constexpr int kMedium1 = 250;          // switch, check box and chip selection
inline constexpr int kMedium2 = 300;          // segmented selection, indicator moves
inline constexpr int kMedium4 = 400;          // dialog and sheet entry
inline constexpr int kLong1 = 450;            // long entries
inline constexpr int kRingDuration = 700;     // progress ring value change
inline constexpr int kBarDuration = 600;      // progress bar value change
inline constexpr int kSnackbarTimeout = 4000; // snack-bar stays this long without an action

// Easing curves.
enum class Easing {
    standard,             // most state changes
    standardDecelerate,   // things arriving from nearby
    standardAccelerate,   // things leaving
    emphasizedDecelerate, // dialogs and sheets arriving
    emphasizedAccelerate, // dialogs and sheets leaving
    linear,               // the progress bar
    outCubic,             // the progress ring and reveals
};
QEasingCurve easingCurve(Easing easing);

// Spring settings (mass 1).
struct SpringSpec {
    double stiffness = 700.0;
    double dampingRatio = 0.9;
};
inline constexpr SpringSpec kSpringDefault{700.0, 0.9}; // sheets snapping after a drag
inline constexpr SpringSpec kSpringFast{1400.0, 0.9};   // small controls

struct TypeSpec {
    int pixelSize = 14;
    int lineHeight = 20;
    int weight = 400;
    qreal tracking = 0.0;
};
TypeSpec typeSpec(TypeStyle style);

// The colour roles of the app for one brightness: the scheme grown from the
// navy seed, with the gold as the secondary role, and the fixed colours.
ColorRoles buildTheme(Brightness brightness);

// base with overlay laid over it at the given opacity (state layers).
QColor blend(const QColor& base, const QColor& overlay, qreal opacity);
// color at the given opacity.
QColor withAlpha(const QColor& color, qreal opacity);
// Linear mix of two colours; t = 0 gives from.
QColor mix(const QColor& from, const QColor& to, qreal t);

} // namespace theme

enum class Appearance { system, light, dark };

// The theme in use: follows the platform's light or dark setting and its
// reduced-motion setting unless told otherwise, and tells widgets when
// anything changes so they repaint.
class Theme : public QObject {
    Q_OBJECT

public:
    static Theme& instance();

    // Loads the embedded fonts, sets the palette, style and application font,
    // and starts following the platform.
    void install(QApplication& application);

    const ColorRoles& colors() const { return _shown; }
    Brightness brightness() const { return _brightness; }
    bool isDark() const { return _brightness == Brightness::dark; }

    QFont font(TypeStyle style) const;
    int lineHeight(TypeStyle style) const;
    QFont iconFont(int pixelSize) const;

    // 0 while reduced motion is asked for, else 1: every duration is scaled.
    qreal motionScale() const { return reducedMotion() ? 0.0 : 1.0; }
    bool reducedMotion() const;
    int duration(int milliseconds) const;

    // The learner's choice over the platform's.
    void setAppearance(Appearance appearance);
    Appearance appearance() const { return _appearance; }
    // Test switches: pin reduced motion on or off, or follow the platform again.
    void setReducedMotionOverride(std::optional<bool> reduced);
    // Test seam: where the platform settings come from. Takes ownership.
    void setSystemAppearance(std::unique_ptr<SystemAppearance> source);

Q_SIGNALS:
    // Colours, brightness or motion changed: repaint.
    void changed();

private:
    Theme();
    ~Theme() override;
    void _refresh(bool animate);
    void _applyPalette();

    std::unique_ptr<SystemAppearance> _system;
    Appearance _appearance = Appearance::system;
    std::optional<bool> _reducedMotionOverride;
    Brightness _brightness = Brightness::light;
    ColorRoles _from;
    ColorRoles _target;
    ColorRoles _shown;
    QVariantAnimation* _transition = nullptr;
    QString _family = QStringLiteral("Roboto");
    QString _iconFamily = QStringLiteral("Material Icons");
    QApplication* _application = nullptr;
};

} // namespace orvanta
