#pragma once

namespace orvanta {

// The CPD scheme as data, read once at start-up and shared read-only.
struct CpdRules {};

} // namespace orvanta
