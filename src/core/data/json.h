#pragma once

#include <nlohmann/json_fwd.hpp>

namespace orvanta {

// Every stored and packaged document is read and written as ordered JSON: key
// order is kept, and integers stay distinct from reals.
using Json = nlohmann::ordered_json;

} // namespace orvanta
