#pragma once
// A map kept as one sorted array, for the small maps inside configuration entries (a species' ten base
// stats, a zone's encounter chances): a document holds thousands of them, and a node per key made
// their allocations the largest cost of reading a document. The first few pairs (about 80 bytes' worth:
// all ten stats) stand inside the map itself, so most of these maps allocate nothing; more move to the
// heap together.
//
// It reads like std::map (find, at, operator[], insert_or_assign, iteration in key order over pairs)
// with the costs of an array: a lookup is a binary search, an insertion moves the larger keys (none
// when keys come in rising order, as a document writes them), and any insertion may move every element,
// so iterators and references do not survive one. Keys are not changed through an iterator. Keys and
// values are default-constructible.
//
//   FlatMap<Stat, std::int32_t> stats;
//   stats.insert_or_assign(Stat::ATK, 50);
//   if (auto it = stats.find(Stat::ATK); it != stats.end()) use(it->second);
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Backend::Gloamkin::Data::Config {

template <class K, class V>
class FlatMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using size_type = std::size_t;

    FlatMap() = default;
    // A later pair with the same key replaces an earlier one, as repeated insert_or_assign would.
    FlatMap(std::initializer_list<value_type> pairs) {
        for (const auto& [key, value] : pairs)
            append_unordered(key, value);
        restore_order();
    }
    FlatMap(const FlatMap&) = default;
    FlatMap& operator=(const FlatMap&) = default;
    // A map moved from is empty.
    FlatMap(FlatMap&& other) noexcept(std::is_nothrow_move_assignable_v<value_type>)
        : size_(other.size_), heap_(std::move(other.heap_)) {
        if (heap_.empty())
            std::move(other.inline_.begin(), other.inline_.begin() + Offset(size_), inline_.begin());
        other.clear();
    }
    FlatMap& operator=(FlatMap&& other) noexcept(std::is_nothrow_move_assignable_v<value_type>) {
        if (this != &other) {
            size_ = other.size_;
            heap_ = std::move(other.heap_);
            if (heap_.empty())
                std::move(other.inline_.begin(), other.inline_.begin() + Offset(size_), inline_.begin());
            other.clear();
        }
        return *this;
    }

    iterator begin() { return Data(); }
    iterator end() { return Data() + size_; }
    const_iterator begin() const { return Data(); }
    const_iterator end() const { return Data() + size_; }
    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        heap_.clear();
        size_ = 0;
    }
    void reserve(size_type count) {
        if (count > kInline || !heap_.empty())
            Spill(count);
    }

    iterator find(const K& key) {
        auto it = LowerBound(key);
        return it != end() && it->first == key ? it : end();
    }
    const_iterator find(const K& key) const {
        auto it = LowerBound(key);
        return it != end() && it->first == key ? it : end();
    }
    bool contains(const K& key) const { return find(key) != end(); }
    size_type count(const K& key) const { return contains(key) ? 1 : 0; }

    // Throws std::out_of_range when the key is absent, as std::map does.
    V& at(const K& key) {
        auto it = find(key);
        if (it == end())
            throw std::out_of_range("FlatMap::at: no such key");
        return it->second;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == end())
            throw std::out_of_range("FlatMap::at: no such key");
        return it->second;
    }

    // The value of the key, inserted value-initialised when absent.
    V& operator[](const K& key) {
        auto it = LowerBound(key);
        if (it == end() || !(it->first == key))
            it = Insert(it, key, V{});
        return it->second;
    }

    // Inserts the pair or replaces the value of the key; true when the key was new.
    std::pair<iterator, bool> insert_or_assign(K key, V value) {
        // Checked against the last key first: the common case of keys in rising order appends.
        if (size_ == 0 || end()[-1].first < key)
            return {Insert(end(), std::move(key), std::move(value)), true};
        auto it = LowerBound(key);
        if (it != end() && it->first == key) {
            it->second = std::move(value);
            return {it, false};
        }
        return {Insert(it, std::move(key), std::move(value)), true};
    }

    // Filling from pairs in any order at n log n: append them all, then restore_order() before any other
    // use (one at a time, insert_or_assign moves the larger keys on every insertion: n squared for keys
    // that come falling). Of pairs with the same key the last one appended stays, as with
    // insert_or_assign.
    void append_unordered(K key, V value) { Insert(end(), std::move(key), std::move(value)); }
    void restore_order() {
        const auto before = [](const value_type& a, const value_type& b) { return a.first < b.first; };
        const auto notBefore = [&before](const value_type& a, const value_type& b) { return !before(a, b); };
        if (std::adjacent_find(begin(), end(), notBefore) == end())
            return;  // the common case: a document writes its keys in rising order
        std::stable_sort(begin(), end(), before);
        value_type* kept = begin();
        for (value_type* it = begin(); it != end(); ++it) {
            if (it + 1 != end() && !(it->first < (it + 1)->first))
                continue;  // a later pair has the same key
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
        Truncate(static_cast<size_type>(kept - begin()));
    }

    friend bool operator==(const FlatMap& a, const FlatMap& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr size_type kInline = std::max<size_type>(1, 80 / sizeof(value_type));

    static std::ptrdiff_t Offset(size_type index) { return static_cast<std::ptrdiff_t>(index); }

    void Truncate(size_type count) {
        if (!heap_.empty())
            heap_.erase(heap_.begin() + Offset(count), heap_.end());
        size_ = count;
    }

    // Every pair is inline while heap_ is empty, and on the heap once it is not.
    value_type* Data() { return heap_.empty() ? inline_.data() : heap_.data(); }
    const value_type* Data() const { return heap_.empty() ? inline_.data() : heap_.data(); }

    void Spill(size_type capacity) {
        if (heap_.empty()) {
            heap_.reserve(std::max(capacity, 2 * kInline));
            std::move(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_),
                      std::back_inserter(heap_));
        } else {
            heap_.reserve(capacity);
        }
    }

    iterator Insert(iterator at, K key, V value) {
        const auto index = static_cast<std::ptrdiff_t>(at - Data());
        if (heap_.empty() && size_ < kInline) {
            value_type* first = inline_.data();
            std::move_backward(first + index, first + size_, first + size_ + 1);
            first[index] = value_type(std::move(key), std::move(value));
            ++size_;
            return first + index;
        }
        if (heap_.empty())
            Spill(size_ + 1);
        heap_.emplace(heap_.begin() + index, std::move(key), std::move(value));
        ++size_;
        return heap_.data() + index;
    }

    iterator LowerBound(const K& key) {
        return std::lower_bound(begin(), end(), key,
                                [](const value_type& entry, const K& k) { return entry.first < k; });
    }
    const_iterator LowerBound(const K& key) const {
        return std::lower_bound(begin(), end(), key,
                                [](const value_type& entry, const K& k) { return entry.first < k; });
    }

    size_type size_ = 0;
    std::array<value_type, kInline> inline_{};  // sorted by key, each key once
    std::vector<value_type> heap_;              // the same, once the pairs outgrow inline_
};

}  // namespace Backend::Gloamkin::Data::Config
