#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"
#include "core/data/ordered_map.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvanta::jsonwrite {

// A date-time as stored text, or null for none.
Json dateTime(const std::optional<DateTime>& value);
Json text(const std::optional<std::string>& value);
// An array of texts in the container's order.
Json texts(const OrderedSet& items);
Json texts(const std::set<std::string>& items);
Json texts(const std::vector<std::string>& items);

} // namespace orvanta::jsonwrite
