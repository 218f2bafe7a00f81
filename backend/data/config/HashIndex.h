#pragma once
// A hash index that is built once and then read: open addressing with linear probing in one array,
// kept at most half full. The configuration builds its lookups by id (characters, zones, quests) anew
// for every document, thousands of keys each; a node per key made building them cost as much as
// reading the document's entries. Keys carry their hash (`key.Hash`, computed once when the key is
// made) and compare with ==. No removal.
//
//   HashIndex<TextKey, std::shared_ptr<const NpcConf>> npcs(Npcs.size());
//   npcs.insert_or_assign(TextKey(*npc->Id), npc);
//   if (const auto* found = npcs.find(TextKey(id))) use(*found);
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace Backend::Gloamkin::Data::Config {

template <class K, class V>
class HashIndex {
public:
    HashIndex() = default;
    // Room for `expected` keys without growing.
    explicit HashIndex(std::size_t expected) { Allocate(expected); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Inserts the key or replaces the pair (key included: a key may view what its value holds); true when
    // the key was new.
    bool insert_or_assign(const K& key, V value) {
        if ((size_ + 1) * 2 > slots_.size())
            Rehash();
        Slot& slot = slots_[Probe(key)];
        if (slot.Entry) {
            slot.Entry->first = key;
            slot.Entry->second = std::move(value);
            return false;
        }
        slot.Entry.emplace(key, std::move(value));
        ++size_;
        return true;
    }

    // The value of the key, null when absent.
    const V* find(const K& key) const {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[Probe(key)];
        return slot.Entry ? &slot.Entry->second : nullptr;
    }
    bool contains(const K& key) const { return find(key) != nullptr; }

private:
    struct Slot {
        std::optional<std::pair<K, V>> Entry;
    };

    // The key's slot, or the empty slot where it would go. There is always an empty slot.
    std::size_t Probe(const K& key) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = key.Hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.Entry || slot.Entry->first == key)
                return i;
        }
    }

    void Allocate(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        slots_.assign(capacity, Slot{});
    }

    void Rehash() {
        std::vector<Slot> old = std::move(slots_);
        Allocate(old.size());  // twice the keys the old array could hold
        size_ = 0;
        for (auto& slot : old)
            if (slot.Entry)
                insert_or_assign(slot.Entry->first, std::move(slot.Entry->second));
    }

    std::vector<Slot> slots_;  // a power of two in size, or empty
    std::size_t size_ = 0;
};

}  // namespace Backend::Gloamkin::Data::Config
