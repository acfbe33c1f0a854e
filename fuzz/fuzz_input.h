#pragma once

// Helpers shared by the fuzz targets: no Qt, standard C++ only.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits an input at each line that is exactly "---".
inline std::vector<std::string_view> parts(std::string_view text) {
    std::vector<std::string_view> out;
    constexpr std::string_view kMark = "\n---\n";
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(kMark, start);
        if (found == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, found - start));
        start = found + kMark.size();
    }
}

// A property that must hold: report it and stop, so the fuzzer keeps the input.
[[noreturn]] inline void broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "property broken: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

} // namespace orvanta::fuzz
