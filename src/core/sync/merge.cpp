#include "core/sync/merge.h"

#include "core/data/date_time.h"
#include "core/data/format_error.h"
#include "core/data/json_limits.h"
#include "core/data/ordered_map.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvanta::merge {
namespace {

const Json& nullValue() {
    static const Json kNull;
    return kNull;
}

const Json& emptyObject() {
    static const Json kEmpty = Json::object();
    return kEmpty;
}

bool missing(const Json* value) {
    return value == nullptr || value->is_null();
}

std::string keyPath(const std::string& parent, std::string_view key) {
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

std::string elementPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// Appends a key known not to be present yet. ordered_json's own insertion looks
// for the key first, which makes building a large object quadratic.
void appendNew(Json& object, std::string key, Json value) {
    auto& entries = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    entries.emplace_back(std::move(key), std::move(value));
}

// The values of one JSON object by key, for constant-time lookups. Views into
// the object, which must outlive it and stay unchanged.
class Index {
public:
    Index() = default;
    explicit Index(const Json& object) {
        if (!object.is_object()) {
            return;
        }
        _values.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            _values.emplace(std::string_view(it.key()), &it.value());
        }
    }

    const Json* find(std::string_view key) const {
        const auto found = _values.find(key);
        return found == _values.end() ? nullptr : found->second;
    }
    // The value, or null when the key is missing.
    const Json& get(std::string_view key) const {
        const Json* found = find(key);
        return found == nullptr ? nullValue() : *found;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

private:
    std::unordered_map<std::string_view, const Json*, TextHash, std::equal_to<>> _values;
};

// Orders two JSON numbers by value without losing 64-bit integers to doubles.
int compareNumbers(const Json& a, const Json& b) {
    if (a.is_number_integer() && b.is_number_integer()) {
        if (a.is_number_unsigned() || b.is_number_unsigned()) {
            // One is unsigned: compare through signs first.
            const bool aNegative = a.is_number_unsigned() ? false : a.get<std::int64_t>() < 0;
            const bool bNegative = b.is_number_unsigned() ? false : b.get<std::int64_t>() < 0;
            if (aNegative != bNegative) {
                return aNegative ? -1 : 1;
            }
            if (aNegative) { // both signed and negative
                const auto x = a.get<std::int64_t>();
                const auto y = b.get<std::int64_t>();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            const auto x = a.get<std::uint64_t>();
            const auto y = b.get<std::uint64_t>();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const auto x = a.get<std::int64_t>();
        const auto y = b.get<std::int64_t>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const auto x = a.get<double>();
    const auto y = b.get<double>();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A number cut to a whole number, saturating at the 64-bit range.
std::int64_t truncated(const Json& number) {
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(value);
    }
    if (number.is_number_integer()) {
        return number.get<std::int64_t>();
    }
    const double value = std::trunc(number.get<double>());
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t saturatedSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

// A number, or null counting as 0; anything else does not fit the rule.
const Json& numberOrNull(const Json& value, const std::string& path) {
    static const Json kZero = 0;
    if (value.is_null()) {
        return kZero;
    }
    if (!value.is_number()) {
        throw FormatError(path, "expected a number");
    }
    return value;
}

const Json& objectOrEmpty(const Json& value) {
    return value.is_object() ? value : emptyObject();
}

// The elements of a list, each of which must be an object; anything but a list
// is an empty list.
std::vector<const Json*> objectList(const Json& value, const std::string& path) {
    std::vector<const Json*> objects;
    if (!value.is_array()) {
        return objects;
    }
    objects.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_object()) {
            throw FormatError(elementPath(path, i), "expected an object");
        }
        objects.push_back(&value[i]);
    }
    return objects;
}

bool onboarded(const Json& document) {
    if (!document.is_object()) {
        return false;
    }
    const auto profile = document.find("profile");
    if (profile == document.end() || !profile->is_object()) {
        return false;
    }
    const auto flag = profile->find("onboarded");
    return flag != profile->end() && flag->is_boolean() && flag->get<bool>();
}

// Merges one document. `noBase` holds when this device has no base copy; an
// empty object then stands in for the base.
class Merger {
public:
    explicit Merger(bool noBase)
        : _noBase(noBase) {}

    // The general rule: without a base the remote value unless it is null; with
    // one, the remote value when this device left the value as it was in the
    // base, else this device's own change.
    const Json& pick(const Json& b, const Json& l, const Json& r) const {
        if (_noBase) {
            return r.is_null() ? l : r;
        }
        return jsonEquals(l, b) ? r : l;
    }

    // Counts each device changes by its own events: this device's value plus
    // the other side's gain or loss since the base, never below zero.
    std::int64_t counter(const Json& b, const Json& l, const Json& r, const std::string& path,
                         std::optional<std::int64_t> max = std::nullopt) const {
        const std::int64_t local = truncated(numberOrNull(l, path));
        const std::int64_t remote = truncated(numberOrNull(r, path));
        std::int64_t result = 0;
        if (_noBase) {
            result = std::max(local, remote);
        } else {
            const std::int64_t base = truncated(numberOrNull(b, path));
            result = saturatedSubtract(saturatedAdd(local, remote), base);
        }
        result = std::max<std::int64_t>(result, 0);
        if (max && result > *max) {
            result = *max;
        }
        return result;
    }

    // Lists of texts used as sets. An element stays when both sides have it or
    // one side added it since the base; one that either side removed since the
    // base is gone even if the other side still lists it.
    Json set(const Json& b, const Json& l, const Json& r, const std::string& path) const {
        const auto L = texts(l, path);
        const auto R = texts(r, path);
        std::vector<std::string_view> kept;
        if (_noBase) {
            kept.insert(kept.end(), L.begin(), L.end());
            kept.insert(kept.end(), R.begin(), R.end());
        } else {
            const auto B = texts(b, path);
            const std::unordered_set<std::string_view> inL(L.begin(), L.end());
            const std::unordered_set<std::string_view> inR(R.begin(), R.end());
            const std::unordered_set<std::string_view> inB(B.begin(), B.end());
            for (const std::string_view item : L) {
                if (inR.contains(item) || !inB.contains(item)) {
                    kept.push_back(item);
                }
            }
            for (const std::string_view item : R) {
                if (!inB.contains(item)) {
                    kept.push_back(item);
                }
            }
        }
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        Json result = Json::array();
        result.get_ref<Json::array_t&>().reserve(kept.size());
        for (const std::string_view item : kept) {
            result.push_back(std::string(item));
        }
        return result;
    }

    // An object of independent fields: each merged on its own, the `setKeys`
    // as sets. Keys only the base still has (removed on both sides) stay gone.
    Json fields(const Json& b, const Json& l, const Json& r,
                const std::vector<std::string_view>& setKeys, const std::string& path) const {
        const Index base(b);
        const Index local(l);
        const Index remote(r);
        Json result = Json::object();
        const auto mergeKey = [&](const std::string& key) {
            const bool isSet = std::find(setKeys.begin(), setKeys.end(), key) != setKeys.end();
            Json value =
                isSet ? set(base.get(key), local.get(key), remote.get(key), keyPath(path, key))
                      : pick(base.get(key), local.get(key), remote.get(key));
            appendNew(result, key, std::move(value));
        };
        for (auto it = l.begin(); it != l.end(); ++it) {
            mergeKey(it.key());
        }
        for (auto it = r.begin(); it != r.end(); ++it) {
            if (!local.contains(it.key())) {
                mergeKey(it.key());
            }
        }
        return result;
    }

    Json streak(const Json& b, const Json& l, const Json& r) const {
        Json m = fields(b, l, r, {"active", "frozen"}, "streak");
        const Index base(b);
        const Index local(l);
        const Index remote(r);
        m["freezes"] = counter(base.get("freezes"), local.get("freezes"), remote.get("freezes"),
                               "streak.freezes", 2);
        m["best"] = truncated(maxNum(local.get("best"), remote.get("best"), "streak.best"));
        const Json& localGrant = local.get("grant");
        const Json& remoteGrant = remote.get("grant");
        for (const Json* grant : {&localGrant, &remoteGrant}) {
            if (!grant->is_null() && !grant->is_string()) {
                throw FormatError("streak.grant", "expected a text");
            }
        }
        // Day keys: the greater text is the later week.
        if (localGrant.is_string() && remoteGrant.is_string()) {
            m["grant"] = std::max(localGrant.get<std::string>(), remoteGrant.get<std::string>());
        }
        return m;
    }

    // The larger of two numbers (null counting as 0); the second on a tie.
    static const Json& maxNum(const Json& a, const Json& b, const std::string& path) {
        const Json& x = numberOrNull(a, path);
        const Json& y = numberOrNull(b, path);
        return compareNumbers(x, y) > 0 ? x : y;
    }

    // Picks one of two whole entries that both sides changed.
    using Resolve =
        std::function<const Json*(const Json& local, const Json& remote, const std::string& path)>;

    // An id-keyed collection in first-seen order. Keys are views: into the
    // documents, which outlive it, or into `made` for keys put together from
    // several values. Not copyable (the views would dangle), only movable.
    struct Keyed {
        std::vector<std::pair<std::string_view, const Json*>> entries;
        std::unordered_map<std::string_view, std::size_t, TextHash, std::equal_to<>> index;
        // Never moves its elements, so views into them stay valid.
        std::deque<std::string> made;

        Keyed() = default;
        Keyed(Keyed&&) noexcept = default;
        Keyed& operator=(Keyed&&) noexcept = default;
        Keyed(const Keyed&) = delete;
        Keyed& operator=(const Keyed&) = delete;
        ~Keyed() = default;

        void reserve(std::size_t count) {
            entries.reserve(count);
            index.reserve(count);
        }
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        // The position of `key`, or kNone. The three sides of a merge mostly
        // hold the same ids in the same order, so the position the key has on
        // another side is tried before the hash table.
        std::size_t position(std::string_view key, std::size_t hint) const {
            if (hint < entries.size() && entries[hint].first == key) {
                return hint;
            }
            const auto found = index.find(key);
            return found == index.end() ? kNone : found->second;
        }
        const Json* find(std::string_view key, std::size_t hint) const {
            const std::size_t at = position(key, hint);
            return at == kNone ? nullptr : entries[at].second;
        }
        // A repeated key keeps its first position and takes the later value.
        void put(std::string_view key, const Json* value) {
            const auto [found, added] = index.try_emplace(key, entries.size());
            if (!added) {
                entries[found->second].second = value;
                return;
            }
            entries.emplace_back(key, value);
        }
    };

    static Keyed keyedObject(const Json& object) {
        Keyed keyed;
        keyed.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            keyed.put(it.key(), &it.value());
        }
        return keyed;
    }

    // What a keyed merge kept: the value for each of this device's entries,
    // and for each of the other side's entries either its position among this
    // device's or, when this device lacks it, the value kept. Null where the
    // entry is gone.
    struct KeyedMerge {
        std::vector<const Json*> local;
        std::vector<std::size_t> remoteInLocal;
        std::vector<const Json*> remoteOnly;
    };

    // Entries added on one side stay; an entry deleted on one side and left
    // unchanged on the other stays deleted; one deleted on one side but changed
    // on the other comes back with the change; an entry changed on both sides
    // is settled by `resolve`. A null value counts as missing.
    KeyedMerge keyed(const Keyed& b, const Keyed& l, const Keyed& r, const Resolve& resolve,
                     const std::string& path) const {
        const auto mergeKey = [&](std::string_view key, std::size_t hint, const Json* lv,
                                  const Json* rv) -> const Json* {
            const Json* bv = _noBase ? nullptr : b.find(key, hint);
            if (missing(bv)) {
                bv = nullptr;
            }
            if (missing(rv)) {
                if (missing(lv)) {
                    return nullptr;
                }
                return (bv != nullptr && jsonEquals(*bv, *lv)) ? nullptr : lv;
            }
            if (missing(lv)) {
                return (bv != nullptr && jsonEquals(*bv, *rv)) ? nullptr : rv;
            }
            if (jsonEquals(*lv, *rv)) {
                return lv;
            }
            if (bv != nullptr && jsonEquals(*bv, *lv)) {
                return rv;
            }
            if (bv != nullptr && jsonEquals(*bv, *rv)) {
                return lv;
            }
            return resolve(*lv, *rv, keyPath(path, key));
        };
        KeyedMerge merged;
        merged.local.resize(l.entries.size(), nullptr);
        merged.remoteInLocal.assign(r.entries.size(), Keyed::kNone);
        merged.remoteOnly.resize(r.entries.size(), nullptr);
        for (std::size_t i = 0; i < l.entries.size(); ++i) {
            const auto& [key, lv] = l.entries[i];
            const std::size_t at = r.position(key, i);
            if (at != Keyed::kNone) {
                merged.remoteInLocal[at] = i;
            }
            merged.local[i] =
                mergeKey(key, i, lv, at == Keyed::kNone ? nullptr : r.entries[at].second);
        }
        for (std::size_t j = 0; j < r.entries.size(); ++j) {
            if (merged.remoteInLocal[j] == Keyed::kNone) {
                const auto& [key, rv] = r.entries[j];
                merged.remoteOnly[j] = mergeKey(key, j, nullptr, rv);
            }
        }
        return merged;
    }

    Json keyedMap(const Json& b, const Json& l, const Json& r, const Resolve& resolve,
                  const std::string& path) const {
        const Keyed lk = keyedObject(l);
        const Keyed rk = keyedObject(r);
        const KeyedMerge merged = keyed(keyedObject(b), lk, rk, resolve, path);
        // This device's keys in its order, then those only the other side has.
        Json result = Json::object();
        for (std::size_t i = 0; i < lk.entries.size(); ++i) {
            if (merged.local[i] != nullptr) {
                appendNew(result, std::string(lk.entries[i].first), *merged.local[i]);
            }
        }
        for (std::size_t j = 0; j < rk.entries.size(); ++j) {
            if (merged.remoteOnly[j] != nullptr) {
                appendNew(result, std::string(rk.entries[j].first), *merged.remoteOnly[j]);
            }
        }
        return result;
    }

    // The key of one list entry: a view into the entry, or a text put together
    // and kept in `made`. `index` names the entry in an error.
    using KeyOf = std::function<std::string_view(const Json& entry, const std::string& path,
                                                 std::size_t index, std::deque<std::string>& made)>;

    // Lists of objects identified by a key: merged as keyed collections, then
    // laid out in the cloud row's order followed by entries only this device
    // has, in its order. The row's order leads so that a device with nothing
    // new gets back exactly the row: were this device's order to lead, two
    // devices holding the same entries in different orders would each rewrite
    // the row in their own order on every sync and never agree.
    Json list(const Json& b, const Json& l, const Json& r, const KeyOf& keyOf,
              const Resolve& resolve, const std::string& path, bool sortByDate) const {
        const auto bl = objectList(b, path);
        const auto ll = objectList(l, path);
        const auto rl = objectList(r, path);
        const auto toKeyed = [&](const std::vector<const Json*>& items) {
            Keyed keyed;
            keyed.reserve(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                keyed.put(keyOf(*items[i], path, i, keyed.made), items[i]);
            }
            return keyed;
        };
        const Keyed lk = toKeyed(ll);
        const Keyed rk = toKeyed(rl);
        const KeyedMerge merged = keyed(toKeyed(bl), lk, rk, resolve, path);

        std::vector<const Json*> output;
        output.reserve(lk.entries.size() + rk.entries.size());
        std::vector<bool> inRemote(lk.entries.size(), false);
        for (std::size_t j = 0; j < rk.entries.size(); ++j) {
            const std::size_t i = merged.remoteInLocal[j];
            const Json* kept = merged.remoteOnly[j];
            if (i != Keyed::kNone) {
                inRemote[i] = true;
                kept = merged.local[i];
            }
            if (kept != nullptr) {
                output.push_back(kept);
            }
        }
        for (std::size_t i = 0; i < lk.entries.size(); ++i) {
            if (!inRemote[i] && merged.local[i] != nullptr) {
                output.push_back(merged.local[i]);
            }
        }

        if (sortByDate) {
            for (std::size_t i = 0; i < output.size(); ++i) {
                const auto date = output[i]->find("date");
                if (date == output[i]->end() || !date->is_string()) {
                    throw FormatError(elementPath(path, i) + ".date", "expected a text");
                }
            }
            std::stable_sort(output.begin(), output.end(), [](const Json* x, const Json* y) {
                return x->at("date").get_ref<const std::string&>() <
                       y->at("date").get_ref<const std::string&>();
            });
        }
        Json result = Json::array();
        result.get_ref<Json::array_t&>().reserve(output.size());
        for (const Json* entry : output) {
            result.push_back(*entry);
        }
        return result;
    }

private:
    static std::vector<std::string_view> texts(const Json& value, const std::string& path) {
        std::vector<std::string_view> items;
        if (value.is_null()) {
            return items;
        }
        if (!value.is_array()) {
            throw FormatError(path, "expected a list of texts");
        }
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string()) {
                throw FormatError(elementPath(path, i), "expected a text");
            }
            items.emplace_back(value[i].get_ref<const std::string&>());
        }
        return items;
    }

    bool _noBase;
};

// One member of a small object (a card, a rating), or null when it is missing.
const Json& member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullValue() : *found;
}

std::string_view textKey(const Json& entry, const std::string& path, std::size_t index,
                         std::deque<std::string>& /*made*/) {
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string()) {
        throw FormatError(elementPath(path, index) + ".id", "expected a text");
    }
    return id->get_ref<const std::string&>();
}

std::string textForm(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A result is one per date and kind; results written before kinds existed are
// Chartered assessments.
std::string_view mockKey(const Json& entry, const std::string& /*path*/, std::size_t /*index*/,
                         std::deque<std::string>& made) {
    const auto date = entry.find("date");
    const auto kind = entry.find("kind");
    const std::string dateText = date == entry.end() ? "null" : textForm(*date);
    const std::string kindText =
        (kind == entry.end() || kind->is_null()) ? "chartered" : textForm(*kind);
    return made.emplace_back(dateText + "|" + kindText);
}

// The rating with more attempts saw more answers; a tie keeps this device's.
const Json* moreAttempts(const Json& l, const Json& r, const std::string& path) {
    const Json& la = numberOrNull(member(l, "a"), path + ".a");
    const Json& ra = numberOrNull(member(r, "a"), path + ".a");
    return compareNumbers(ra, la) > 0 ? &r : &l;
}

DateTime reviewTime(const Json& value, const std::string& path) {
    if (!value.is_string()) {
        throw FormatError(path, "expected a date-time text");
    }
    const auto parsed = DateTime::parse(value.get_ref<const std::string&>());
    if (!parsed) {
        throw FormatError(path, "expected a date-time text");
    }
    return *parsed;
}

// The card reviewed later carries the later schedule; a tie keeps this device's.
const Json* laterReview(const Json& l, const Json& r, const std::string& path) {
    const Json& ll = member(l, "last");
    const Json& rl = member(r, "last");
    if (ll.is_null()) {
        return &r;
    }
    if (rl.is_null()) {
        return &l;
    }
    // The same text is the same time: a tie, and nothing to read.
    if (ll.is_string() && rl.is_string() &&
        ll.get_ref<const std::string&>() == rl.get_ref<const std::string&>()) {
        return &l;
    }
    return reviewTime(rl, path + ".last") > reviewTime(ll, path + ".last") ? &r : &l;
}

const Json* localEntry(const Json& l, const Json& /*r*/, const std::string& /*path*/) {
    return &l;
}

// Every badge earned on either side stays, with the earliest time it was earned.
Json mergeBadges(const Json& l, const Json& r) {
    const Index remote(r);
    Json result = r;
    std::vector<std::pair<std::string, const Json*>> replaced;
    for (auto it = l.begin(); it != l.end(); ++it) {
        const Json* rv = remote.find(it.key());
        const std::string path = keyPath("badges", it.key());
        if (!missing(rv)) {
            if (!rv->is_string()) {
                throw FormatError(path, "expected a text or null");
            }
            if (!it.value().is_string()) {
                throw FormatError(path, "expected a text");
            }
            if (it.value().get_ref<const std::string&>() >= rv->get_ref<const std::string&>()) {
                continue;
            }
        }
        if (rv != nullptr) {
            replaced.emplace_back(it.key(), &it.value());
        } else {
            appendNew(result, it.key(), it.value());
        }
    }
    if (!replaced.empty()) {
        std::unordered_map<std::string_view, const Json*> byKey(replaced.begin(), replaced.end());
        for (auto it = result.begin(); it != result.end(); ++it) {
            const auto found = byKey.find(it.key());
            if (found != byKey.end()) {
                it.value() = *found->second;
            }
        }
    }
    return result;
}

// The best score of each case study on either side.
Json mergeBest(const Json& l, const Json& r) {
    const Index local(l);
    const Index remote(r);
    Json result = Json::object();
    const auto mergeKey = [&](const std::string& key) {
        const std::string path = keyPath("cases", key);
        appendNew(result, key, truncated(Merger::maxNum(local.get(key), remote.get(key), path)));
    };
    for (auto it = l.begin(); it != l.end(); ++it) {
        mergeKey(it.key());
    }
    for (auto it = r.begin(); it != r.end(); ++it) {
        if (!local.contains(it.key())) {
            mergeKey(it.key());
        }
    }
    return result;
}

bool equalAt(const Json& a, const Json& b, std::size_t depth);

bool objectsEqual(const Json& a, const Json& b, std::size_t depth) {
    if (a.size() != b.size()) {
        return false;
    }
    // Small objects are cheaper to search in place than to index.
    constexpr std::size_t kIndexFrom = 16;
    if (a.size() < kIndexFrom) {
        // Objects written by the same code list their keys in the same order,
        // so the key at the same place is tried first.
        auto same = b.begin();
        for (auto it = a.begin(); it != a.end(); ++it, ++same) {
            const auto other = same.key() == it.key() ? same : b.find(it.key());
            if (other == b.end() || !equalAt(it.value(), *other, depth + 1)) {
                return false;
            }
        }
        return true;
    }
    const Index index(b);
    for (auto it = a.begin(); it != a.end(); ++it) {
        const Json* other = index.find(it.key());
        if (other == nullptr || !equalAt(it.value(), *other, depth + 1)) {
            return false;
        }
    }
    return true;
}

// `depth` counts the containers around `a` and `b`. Documents nested deeper
// than any readable one are unequal to everything, so the walk stays shallow.
bool equalAt(const Json& a, const Json& b, std::size_t depth) {
    if (a.is_number() && b.is_number()) {
        return compareNumbers(a, b) == 0;
    }
    if (a.type() != b.type()) {
        return false;
    }
    if (a.is_structured() && depth >= kMaxJsonDepth) {
        return false;
    }
    switch (a.type()) {
    case Json::value_t::object:
        return objectsEqual(a, b, depth);
    case Json::value_t::array: {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!equalAt(a[i], b[i], depth + 1)) {
                return false;
            }
        }
        return true;
    }
    case Json::value_t::string:
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case Json::value_t::boolean:
        return a.get<bool>() == b.get<bool>();
    case Json::value_t::null:
    case Json::value_t::discarded:
        return true;
    case Json::value_t::binary:
        return a.get_binary() == b.get_binary();
    default:
        return false;
    }
}

} // namespace

bool jsonEquals(const Json& a, const Json& b) {
    return equalAt(a, b, 0);
}

Json mergeState(const std::optional<Json>& base, const Json& local, const Json& remote) {
    return mergeState(base ? &*base : nullptr, local, remote);
}

Json mergeState(const Json* base, const Json& local, const Json& remote) {
    // Checked before anything is copied or compared: a document nested deeper
    // than any real one is unreadable, and walking it could exhaust the stack.
    for (const Json* document : {base, &local, &remote}) {
        if (document != nullptr && !jsonTreeWithinDepth(*document)) {
            throw FormatError("", "the document is nested too deeply");
        }
    }
    if (!local.is_object()) {
        throw FormatError("", "expected the local document to be an object");
    }
    if (!remote.is_object()) {
        throw FormatError("", "expected the remote document to be an object");
    }
    // A device that was never set up takes the account's state whole, and an
    // empty row made by a new device never resets one that was set up.
    const bool localOnboarded = onboarded(local);
    const bool remoteOnboarded = onboarded(remote);
    if (!localOnboarded && remoteOnboarded) {
        return remote;
    }
    if (localOnboarded && !remoteOnboarded) {
        return local;
    }

    const bool noBase = base == nullptr;
    const Json& b = noBase ? emptyObject() : objectOrEmpty(*base);
    const Merger merger(noBase);
    const Index baseKeys(b);
    const Index localKeys(local);
    const Index remoteKeys(remote);

    // Every key of either side in the general rule's order; the keys with rules
    // of their own only hold their place here (copying the cards to overwrite
    // them would double the work).
    const auto ruled = [](std::string_view key) {
        static const std::unordered_set<std::string_view> kRuled{
            "v",   "profile", "xp",     "streak", "skills",   "cards",   "lessons",
            "cpd", "mocks",   "badges", "cases",  "answered", "unlogged"};
        return kRuled.contains(key);
    };
    Json result = Json::object();
    for (auto it = local.begin(); it != local.end(); ++it) {
        appendNew(result, it.key(),
                  ruled(it.key())
                      ? Json()
                      : merger.pick(baseKeys.get(it.key()), it.value(), remoteKeys.get(it.key())));
    }
    for (auto it = remote.begin(); it != remote.end(); ++it) {
        if (!localKeys.contains(it.key())) {
            appendNew(result, it.key(),
                      ruled(it.key())
                          ? Json()
                          : merger.pick(baseKeys.get(it.key()), nullValue(), it.value()));
        }
    }

    const auto three = [&](std::string_view key) {
        struct Three {
            const Json& b;
            const Json& l;
            const Json& r;
        };
        return Three{baseKeys.get(key), localKeys.get(key), remoteKeys.get(key)};
    };
    const auto objects = [&](std::string_view key) {
        const auto values = three(key);
        struct Objects {
            const Json& b;
            const Json& l;
            const Json& r;
        };
        return Objects{objectOrEmpty(values.b), objectOrEmpty(values.l), objectOrEmpty(values.r)};
    };

    result["v"] = Merger::maxNum(localKeys.get("v"), remoteKeys.get("v"), "v");
    {
        const auto p = objects("profile");
        result["profile"] = merger.fields(p.b, p.l, p.r, {"tracks"}, "profile");
    }
    {
        const auto xp = three("xp");
        result["xp"] = merger.counter(xp.b, xp.l, xp.r, "xp");
    }
    {
        const auto s = objects("streak");
        result["streak"] = merger.streak(s.b, s.l, s.r);
    }
    {
        const auto s = objects("skills");
        result["skills"] = merger.keyedMap(s.b, s.l, s.r, moreAttempts, "skills");
    }
    {
        const auto c = three("cards");
        result["cards"] = merger.list(c.b, c.l, c.r, textKey, laterReview, "cards", false);
    }
    {
        const auto lessons = three("lessons");
        result["lessons"] = merger.set(lessons.b, lessons.l, lessons.r, "lessons");
    }
    {
        const auto c = three("cpd");
        result["cpd"] = merger.list(c.b, c.l, c.r, textKey, localEntry, "cpd", false);
    }
    {
        const auto m = three("mocks");
        result["mocks"] = merger.list(m.b, m.l, m.r, mockKey, localEntry, "mocks", true);
    }
    {
        const auto badges = objects("badges");
        result["badges"] = mergeBadges(badges.l, badges.r);
    }
    {
        const auto cases = objects("cases");
        result["cases"] = mergeBest(cases.l, cases.r);
    }
    {
        const auto answered = three("answered");
        result["answered"] = merger.counter(answered.b, answered.l, answered.r, "answered");
    }
    {
        const auto unlogged = three("unlogged");
        result["unlogged"] = merger.counter(unlogged.b, unlogged.l, unlogged.r, "unlogged");
    }
    return result;
}

} // namespace orvanta::merge
