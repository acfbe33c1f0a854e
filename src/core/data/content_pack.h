#pragma once

namespace orvanta {

// All study content, read once at start-up and shared read-only.
struct ContentPack {};

} // namespace orvanta
