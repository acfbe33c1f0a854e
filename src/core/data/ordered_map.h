#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvanta {

// Hashes std::string and std::string_view alike, so lookups need no copy.
//
// Deliberately not noexcept: libstdc++ stores each element's hash beside it
// only for hashers that may throw (or that it does not know to be cheap), and
// without stored hashes every probe of a crowded bucket hashes the text of
// each element it passes. With ids of twenty-odd characters that was most of
// the time a merge of 20,000 cards took.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { // NOLINT(performance-noexcept-*)
        return std::hash<std::string_view>{}(text);
    }
};

// A map keyed by text that remembers insertion order and finds keys in constant
// time. Assigning to an existing key keeps its position; stored documents rely
// on that order.
template <typename Value> class OrderedMap {
public:
    using Entry = std::pair<std::string, Value>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const auto& entry : entries) {
            set(entry.first, entry.second);
        }
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void reserve(std::size_t count) {
        _entries.reserve(count);
        _index.reserve(count);
    }

    bool contains(std::string_view key) const { return _index.find(key) != _index.end(); }

    const Value* find(std::string_view key) const {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &_entries[found->second].second;
    }
    Value* find(std::string_view key) {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &_entries[found->second].second;
    }

    // Inserts at the end, or replaces the value in place when the key is present.
    Value& set(std::string key, Value value) {
        if (Value* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(std::move(key), std::move(value));
        return _entries.back().second;
    }

    // The value for `key`, appended default-made when absent.
    Value& operator[](std::string_view key) {
        if (Value* existing = find(key)) {
            return *existing;
        }
        return set(std::string(key), Value{});
    }

    // Removes the key; later entries move up one place. Linear in the size.
    bool erase(std::string_view key) {
        const auto found = _index.find(key);
        if (found == _index.end()) {
            return false;
        }
        const std::size_t position = found->second;
        _index.erase(found);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < _entries.size(); ++i) {
            _index.find(_entries[i].first)->second = i;
        }
        return true;
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    const std::vector<Entry>& entries() const { return _entries; }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        return a._entries == b._entries;
    }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> _index;
};

// A set of texts that remembers insertion order; repeats collapse into one.
class OrderedSet {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<std::string> items) {
        for (const auto& item : items) {
            insert(item);
        }
    }

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    bool contains(std::string_view item) const { return _index.find(item) != _index.end(); }
    // True when the item was new.
    bool insert(std::string item) {
        if (contains(item)) {
            return false;
        }
        _index.emplace(item, _items.size());
        _items.push_back(std::move(item));
        return true;
    }
    // Removes the item; later items move up one place. Linear in the size.
    bool erase(std::string_view item) {
        const auto found = _index.find(item);
        if (found == _index.end()) {
            return false;
        }
        const std::size_t position = found->second;
        _index.erase(found);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < _items.size(); ++i) {
            _index.find(_items[i])->second = i;
        }
        return true;
    }
    void clear() {
        _items.clear();
        _index.clear();
    }

    const_iterator begin() const { return _items.begin(); }
    const_iterator end() const { return _items.end(); }
    const std::vector<std::string>& items() const { return _items; }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b) {
        return a._items == b._items;
    }

private:
    std::vector<std::string> _items;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> _index;
};

} // namespace orvanta
