#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace orvanta::learn {

// Content and state text (UTF-8) for display.
inline QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QString number(std::int64_t value) {
    return QString::number(value);
}

// A readiness or score as the whole percentage shown on screen, "62%".
QString percentText(double fraction);

} // namespace orvanta::learn
