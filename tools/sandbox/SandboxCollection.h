#pragma once
// The sandbox player's collection: six monsters (the first four the squad), experience items,
// materials, coins and diamonds; the configuration entries that describe them (species, abilities,
// items, experience, upgrade costs, ability caps); the room script's answers to the collection's
// requests; and the item pictures, drawn by code, that the content catalog lists.
//
//   SandboxCollection collection;
//   SandboxCollection::AddConfig(document);     // "/configs": adds only what the document lacks
//   collection.Fill(state);                     // the player's state at authentication
//   collection.ServeOn(script);                 // ReplaceSquadMember and the three upgrades
//
// Requests are answered as the game server would: a squad change with the new monster list; an upgrade
// with the player's coins (when they changed) and the upgraded monster with every item; a request the
// player cannot afford, for a monster or ability they lack, or beyond a cap with a GameError saying why.
// Arithmetic is done in 64 bits, so no amount overflows. The rules run on the peer's thread and are
// guarded.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/ItemData.h"
#include "backend/data/MonsterData.h"
#include "backend/data/PlayerStateUpdate.h"
#include "peers/RoomScript.h"
#include "tools/sandbox/SandboxPicture.h"

namespace Tools {

class SandboxCollection {
public:
    static constexpr const char* kNotEnoughCoins = "Not enough coins";
    static constexpr const char* kNotEnoughItems = "Not enough items";
    static constexpr const char* kUnknownMonster = "Unknown monster";
    static constexpr const char* kAtTheCap = "Upgrade not possible";

    SandboxCollection();

    // Adds the collection's species, abilities, items, item experience, upgrade costs, caps and damage
    // steps to a configuration document, leaving every entry it already has as it is.
    static void AddConfig(nlohmann::json& document);
    // The player's monsters, items, coins and diamonds into their state.
    void Fill(Backend::Gloamkin::Data::PlayerStateUpdate& state) const;
    void ServeOn(TestPeers::RoomScript& script);
    // The player's other stacks (the shop's), which an upgrade's answer lists beside the collection's
    // own: the client takes that list for every item the player holds.
    void SetOtherItems(
        std::function<std::vector<std::shared_ptr<Backend::Gloamkin::Data::ItemData>>()> items);
    // Whether the record of this message number is one of the collection's requests.
    static bool Handles(std::uint16_t messageType);

    static std::vector<SandboxPicture> Pictures();

    // Copies of the current state (tests).
    std::vector<std::shared_ptr<Backend::Gloamkin::Data::MonsterData>> Monsters() const;
    std::int64_t Coins() const;

private:
    using Bytes = TestPeers::Bytes;
    std::vector<Bytes> Replace(const std::optional<std::string>& in, const std::optional<std::string>& out);
    std::vector<Bytes> Level(const std::optional<std::string>& id, std::int32_t itemId, std::int32_t amount);
    std::vector<Bytes> Rank(const std::optional<std::string>& id);
    std::vector<Bytes> Ability(const std::optional<std::string>& id,
                               const std::optional<std::string>& ability);
    std::vector<Bytes> Upgraded(const std::shared_ptr<Backend::Gloamkin::Data::MonsterData>& monster,
                                bool coinsChanged) const;
    std::shared_ptr<Backend::Gloamkin::Data::MonsterData> Find(const std::optional<std::string>& id) const;
    std::int64_t Owned(std::int32_t itemId) const;
    void Spend(std::int32_t itemId, std::int64_t amount);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Backend::Gloamkin::Data::MonsterData>> monsters_;  // guarded by mutex_
    std::function<std::vector<std::shared_ptr<Backend::Gloamkin::Data::ItemData>>()> otherItems_;
    std::vector<std::shared_ptr<Backend::Gloamkin::Data::ItemData>> items_;  // guarded by mutex_
    std::int64_t coins_ = 0;                                                 // guarded by mutex_
    std::int64_t diamonds_ = 0;                                              // guarded by mutex_
};

}  // namespace Tools
