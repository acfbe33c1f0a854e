#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>
#include <string_view>

class QPainter;
class QRectF;

namespace orvanta {

// One glyph of the embedded Material Icons font.
class Icon {
public:
    constexpr Icon() = default;
    constexpr explicit Icon(char32_t codepoint)
        : _codepoint(codepoint) {}

    constexpr char32_t codepoint() const { return _codepoint; }
    constexpr bool isNull() const { return _codepoint == 0; }
    QString text() const;

    constexpr bool operator==(const Icon&) const = default;

private:
    char32_t _codepoint = 0;
};

namespace theme {

// Any icon of the font by its name ("home", "expand_more"); none for a name
// the font does not have.
std::optional<Icon> materialIcon(std::string_view name);

// A named icon the app itself uses; the name must be in the font.
Icon icon(std::string_view name);

// The icon for an icon name from the study content or a badge definition:
// the known names map to the icon of the same name, anything else to circle.
Icon iconFor(const QString& name);

// Draws the glyph centred in rect at the rect's height.
void paintIcon(QPainter& painter, const QRectF& rect, Icon icon, const QColor& color);

// A QIcon that paints the glyph crisply at any size, for stock widgets.
QIcon toQIcon(Icon icon, const QColor& color);

// How many names the embedded table holds.
std::size_t materialIconCount();

} // namespace theme
} // namespace orvanta
