#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class JsonObjectReader;

// A practice Chartered Marketer assessment or a Level 4 module exam.
enum class MockKind { chartered, module };

inline constexpr std::array<std::string_view, 2> kMockKindNames{"chartered", "module"};

std::string_view name(MockKind kind);

// One section of a finished assessment.
struct SectionResult {
    std::string title;
    std::int64_t correct = 0;
    std::int64_t total = 0;
    // Fraction of `total` needed to pass the section.
    double passMark = 0.7;

    friend bool operator==(const SectionResult&, const SectionResult&) = default;
};

// One finished practice assessment or module exam.
struct MockResult {
    DateTime date;
    std::vector<std::string> realms;
    std::int64_t seconds = 0;
    MockKind kind = MockKind::chartered;
    std::vector<SectionResult> sections;

    friend bool operator==(const MockResult&, const MockResult&) = default;

    Json toJson() const;
    static MockResult fromJson(const JsonObjectReader& object);
};

} // namespace orvanta
