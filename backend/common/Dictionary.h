#pragma once
// A small dictionary kept as one sorted array: the stat dictionaries of the records hold a handful of
// entries each and are decoded by the thousand, so one allocation per dictionary (instead of one per
// entry) and a cache-friendly walk matter more than logarithmic inserts into large maps.
// Iteration runs in ascending key order, like std::map; keys are read-only through iteration.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Backend::Common {

template <class K, class V>
class Dictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    Dictionary() = default;
    Dictionary(std::initializer_list<value_type> entries) {
        entries_.reserve(entries.size());
        for (const auto& [key, value] : entries)
            insert_or_assign(key, value);
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    void reserve(std::size_t n) { entries_.reserve(n); }
    std::size_t capacity() const { return entries_.capacity(); }

    const_iterator find(const K& key) const {
        auto it = LowerBound(key);
        return it != entries_.end() && it->first == key ? const_iterator(it) : end();
    }
    bool contains(const K& key) const { return find(key) != end(); }
    std::size_t count(const K& key) const { return contains(key) ? 1 : 0; }

    const V& at(const K& key) const {
        auto it = find(key);
        if (it == end())
            throw std::out_of_range("Dictionary::at: no such key");
        return it->second;
    }

    V& operator[](const K& key) {
        auto it = LowerBound(key);
        if (it == entries_.end() || it->first != key)
            it = entries_.insert(it, value_type(key, V{}));
        return it->second;
    }

    std::pair<const_iterator, bool> insert_or_assign(const K& key, V value) {
        auto it = LowerBound(key);
        if (it != entries_.end() && it->first == key) {
            it->second = std::move(value);
            return {it, false};
        }
        it = entries_.insert(it, value_type(key, std::move(value)));
        return {it, true};
    }

    // With the end as the hint and a key above every held one (entries arriving in key order), this
    // appends without searching.
    const_iterator insert_or_assign(const_iterator hint, const K& key, V value) {
        if (hint == end() && (entries_.empty() || entries_.back().first < key)) {
            entries_.emplace_back(key, std::move(value));
            return std::prev(end());
        }
        return insert_or_assign(key, std::move(value)).first;
    }

    std::size_t erase(const K& key) {
        auto it = LowerBound(key);
        if (it == entries_.end() || it->first != key)
            return 0;
        entries_.erase(it);
        return 1;
    }

    friend bool operator==(const Dictionary&, const Dictionary&) = default;

private:
    typename std::vector<value_type>::iterator LowerBound(const K& key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const value_type& e, const K& k) { return e.first < k; });
    }
    typename std::vector<value_type>::const_iterator LowerBound(const K& key) const {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const value_type& e, const K& k) { return e.first < k; });
    }

    std::vector<value_type> entries_;
};

}  // namespace Backend::Common
