#pragma once

#include "core/domain/cpd_rules.h"

#include <memory>

namespace orvanta::test {

// The small CPD scheme of tests/data/rules: 35 hours a year; "formal"
// (Training, capped at 5 hours, evidence required) and "informal" (Reading).
std::shared_ptr<const CpdRules> smallRules();

} // namespace orvanta::test
