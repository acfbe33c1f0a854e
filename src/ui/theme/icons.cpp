#include "ui/theme/icons.h"

#include "ui/theme/theme.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace orvanta {

QString Icon::text() const {
    const char32_t codepoint = _codepoint;
    return QString::fromUcs4(&codepoint, 1);
}

namespace theme {

namespace {

struct IconEntry {
    std::string_view name;
    char32_t codepoint;
};

// Generated at build time from the icon font's own name list, sorted by name.
constexpr IconEntry kMaterialIcons[] = {
#include "material_icon_table.inc"
};

// The icon names the study content and the badge table may use.
constexpr std::array<std::string_view, 28> kContentIconNames{"groups",
                                                             "bolt",
                                                             "favorite",
                                                             "lightbulb",
                                                             "payments",
                                                             "insights",
                                                             "verified",
                                                             "campaign",
                                                             "school",
                                                             "explore",
                                                             "military_tech",
                                                             "edit_note",
                                                             "timer",
                                                             "event_available",
                                                             "workspace_premium",
                                                             "local_fire_department",
                                                             "whatshot",
                                                             "star",
                                                             "stars",
                                                             "sports_martial_arts",
                                                             "emoji_events",
                                                             "public",
                                                             "eco",
                                                             "hub",
                                                             "article",
                                                             "forum",
                                                             "memory",
                                                             "search"};

class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(Icon icon, QColor color)
        : _icon(icon)
        , _color(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor color = _color;
        if (mode == QIcon::Disabled) {
            color = withAlpha(color, kDisabledContentOpacity);
        }
        paintIcon(*painter, QRectF(rect), _icon, color);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap out(size);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return out;
    }

    QIconEngine* clone() const override { return new GlyphEngine(_icon, _color); }

private:
    Icon _icon;
    QColor _color;
};

} // namespace

std::optional<Icon> materialIcon(std::string_view name) {
    const auto* end = std::end(kMaterialIcons);
    const auto* found = std::lower_bound(
        std::begin(kMaterialIcons), end, name,
        [](const IconEntry& entry, std::string_view key) { return entry.name < key; });
    if (found == end || found->name != name) {
        return std::nullopt;
    }
    return Icon(found->codepoint);
}

Icon icon(std::string_view name) {
    const std::optional<Icon> found = materialIcon(name);
    if (!found) {
        throw std::invalid_argument("no icon named " + std::string(name));
    }
    return *found;
}

Icon iconFor(const QString& name) {
    const std::string key = name.toStdString();
    const bool known = std::find(kContentIconNames.begin(), kContentIconNames.end(), key) !=
                       kContentIconNames.end();
    return icon(known ? std::string_view(key) : std::string_view("circle"));
}

void paintIcon(QPainter& painter, const QRectF& rect, Icon icon, const QColor& color) {
    if (icon.isNull()) {
        return;
    }
    painter.save();
    painter.setFont(Theme::instance().iconFont(qRound(rect.height())));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, icon.text());
    painter.restore();
}

QIcon toQIcon(Icon icon, const QColor& color) {
    return QIcon(new GlyphEngine(icon, color));
}

std::size_t materialIconCount() {
    return std::size(kMaterialIcons);
}

} // namespace theme
} // namespace orvanta
