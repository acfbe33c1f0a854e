#pragma once

#include <cstddef>
#include <string_view>

// Measures of UTF-8 text as the learner sees it. A byte that does not start a
// well-formed UTF-8 sequence counts as one character of its own.
namespace orvanta::unicode {

// The text without leading and trailing Unicode white space (the White_Space
// property: spaces, tabs, line breaks, no-break and typographic spaces).
std::string_view trimmed(std::string_view text);
// Nothing but white space, or empty.
bool isBlank(std::string_view text);
// Length in UTF-16 code units: one per character, two outside the Basic
// Multilingual Plane.
std::size_t utf16Length(std::string_view text);

} // namespace orvanta::unicode
