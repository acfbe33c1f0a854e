#include "ui/components/realm_color.h"

#include "ui/components/bar.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/progress_ring.h"
#include "ui/theme/hct.h"

#include <algorithm>
#include <cmath>

namespace orvanta::theme {

namespace {

std::uint32_t opaque(const QColor& color) {
    return color.rgb() & 0xFFFFFFu;
}

bool readsOn(const QColor& color, const std::vector<QColor>& backgrounds, double ratio) {
    return std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
        return contrast(color, background) >= ratio;
    });
}

template <typename Widget, typename Apply> void follow(Widget& widget, Apply apply) {
    apply();
    QObject::connect(&Theme::instance(), &Theme::changed, &widget, apply);
}

} // namespace

QColor realmColor(std::uint32_t argb) {
    return QColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                  static_cast<int>(argb & 0xFF), static_cast<int>((argb >> 24) & 0xFF));
}

double contrast(const QColor& first, const QColor& second) {
    const auto flat = [](const QColor& color) {
        return opaque(theme::blend(QColor(Qt::black), QColor(color.rgb()), color.alphaF()));
    };
    return hct::contrast(flat(first), flat(second));
}

QColor readableTone(const QColor& color, Brightness brightness,
                    const std::vector<QColor>& backgrounds, double ratio) {
    if (readsOn(color, backgrounds, ratio)) {
        return color;
    }
    const hct::Hct own = hct::fromRgb(opaque(color));
    const int step = brightness == Brightness::light ? -1 : 1;
    QColor best = color;
    for (int tone = static_cast<int>(std::lround(own.tone)) + step; tone >= 0 && tone <= 100;
         tone += step) {
        best = QColor::fromRgb(hct::toRgb(own.hue, own.chroma, tone));
        if (readsOn(best, backgrounds, ratio)) {
            break;
        }
    }
    return best;
}

std::vector<QColor> textSurfaces(const ColorRoles& roles) {
    return {roles.pageBackground,       roles.surface,
            roles.surfaceBright,        roles.surfaceContainerLowest,
            roles.surfaceContainerLow,  roles.surfaceContainer,
            roles.surfaceContainerHigh, roles.surfaceContainerHighest};
}

QColor textTone(const QColor& color, const ColorRoles& roles, Brightness brightness, qreal tint) {
    std::vector<QColor> backgrounds = textSurfaces(roles);
    const std::size_t plain = backgrounds.size();
    for (std::size_t i = 0; i < plain; ++i) {
        backgrounds.push_back(theme::blend(backgrounds[i], color, tint));
    }
    QColor tone = readableTone(color, brightness, backgrounds, kTextContrast);
    // A disc or tint drawn in the tone itself must not undo it either.
    for (int round = 0; round < 3; ++round) {
        std::vector<QColor> own = backgrounds;
        for (std::size_t i = 0; i < plain; ++i) {
            own.push_back(theme::blend(backgrounds[i], tone, tint));
        }
        const QColor next = readableTone(tone, brightness, own, kTextContrast);
        if (next == tone) {
            break;
        }
        tone = next;
    }
    return tone;
}

QColor graphicTone(const QColor& color, const ColorRoles& roles, Brightness brightness) {
    std::vector<QColor> backgrounds = textSurfaces(roles);
    backgrounds.push_back(roles.surfaceContainerHighest); // the track of rings and bars
    return readableTone(color, brightness, backgrounds, kGraphicContrast);
}

void followTextTone(Label& label, const QColor& color, qreal tint) {
    follow(label, [&label, color, tint] {
        const Theme& current = Theme::instance();
        label.setFixedColor(textTone(color, current.colors(), current.brightness(), tint));
    });
}

void followTextTone(IconView& icon, const QColor& color, qreal tint) {
    follow(icon, [&icon, color, tint] {
        const Theme& current = Theme::instance();
        icon.setFixedColor(textTone(color, current.colors(), current.brightness(), tint));
    });
}

void followGraphicTone(Bar& bar, const QColor& color) {
    follow(bar, [&bar, color] {
        const Theme& current = Theme::instance();
        bar.setColor(graphicTone(color, current.colors(), current.brightness()));
    });
}

void followGraphicTone(IconView& icon, const QColor& color) {
    follow(icon, [&icon, color] {
        const Theme& current = Theme::instance();
        icon.setFixedColor(graphicTone(color, current.colors(), current.brightness()));
    });
}

void followGraphicTone(ProgressRing& ring, const QColor& color) {
    follow(ring, [&ring, color] {
        const Theme& current = Theme::instance();
        ring.setColor(graphicTone(color, current.colors(), current.brightness()));
    });
}

} // namespace orvanta::theme
