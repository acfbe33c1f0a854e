#include "support/core/small_rules.h"

#include "support/core/test_files.h"

#include <nlohmann/json.hpp>

namespace orvanta::test {

std::shared_ptr<const CpdRules> smallRules() {
    return std::make_shared<CpdRules>(CpdRules::fromJson(readTestJson("rules/small_rules.json")));
}

} // namespace orvanta::test
