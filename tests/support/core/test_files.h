#pragma once

#include "core/data/json.h"

#include <string>

namespace orvanta::test {

// The text of a file under tests/data.
std::string readTestData(const std::string& relativePath);
// A JSON document under tests/data.
Json readTestJson(const std::string& relativePath);

} // namespace orvanta::test
