/*
 * Holds the sandbox player's monsters, items and wallet in memory and answers the requests that
 * change them. ServeOn routes four record types to handlers that take mutex_, make every check
 * before the first change, and answer with either a GameError or the new state. The private
 * helpers Find, Owned, Spend and Upgraded take no lock and rely on the handler holding it.
 * AddConfig describes the same species, items and costs to the client, from constants and helpers
 * the handlers partly share, so prices and caps have to be changed on both sides together.
 */
#include "tools/sandbox/SandboxCollection.h"

#include "tools/sandbox/SandboxSeason.h"

#include <algorithm>
#include <utility>

#include "backend/common/GameError.h"
#include "backend/data/PlayerData.h"
#include "backend/data/ReplaceSquadMember.h"
#include "backend/data/UpdateMonsters.h"
#include "backend/data/UpgradeAbilityLevel.h"
#include "backend/data/UpgradeMonsterLevel.h"
#include "backend/data/UpgradeMonsterRank.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "backend/data/config/Conf.h"
#include "platform/content/ImageEncoder.h"
#include "platform/engine/Log.h"

namespace Tools {

namespace D = Backend::Gloamkin::Data;
using Backend::Common::Data::GameError;
using D::Config::Conf;
using nlohmann::json;

namespace {

// One row feeds both sides: NewMonster takes the ability names from it, and AddConfig writes the
// whole row into the configuration. Type also fixes the shard a rank upgrade takes, through
// ShardOf.
struct Species {
    std::int32_t Type;
    const char* Name;
    const char* Element;
    std::vector<std::string> Abilities;
    json BaseStats;
};

json Stats(int atk, int def, int hp, int em, int sta) {
    return {{"ATK", atk},    {"DEF", def},    {"HP", hp},  {"EM", em},    {"STA", sta},
            {"CritRate", 5}, {"CritDMG", 50}, {"Heal", 1}, {"Shield", 2}, {"Resistance", 3}};
}

const std::vector<Species>& AllSpecies() {
    static const std::vector<Species> species{
        {1, "Emberfox", "Pyro", {"rest", "slash", "blaze"}, Stats(12, 9, 40, 5, 20)},
        {2, "Mossling", "Dendro", {"rest", "slash", "vine"}, Stats(8, 14, 55, 3, 25)},
        {3, "Galewing", "Anemo", {"rest", "slash", "gust"}, Stats(14, 7, 34, 6, 22)},
    };
    return species;
}

// Ability levels 1 to 5 cost skill scrolls; rank 0 caps abilities at 3, rank 1 at 6.
constexpr std::int32_t kScroll = 301;
// Indexed by monster rank. A cap is the highest level reachable: at rank 0 an ability goes from 1
// to 2 to 3, and the next request is refused.
constexpr std::int32_t kRankCaps[] = {3, 6};

// Adds entries of `list` whose `key` the array at document[member] does not hold yet.
void AddMissing(json& document, const char* member, const char* key, const json& list) {
    // Indexing creates a null member when the document lacks it, so the array test below covers a
    // missing member as well as one of another kind; both become an empty array.
    json& array = document[member];
    if (!array.is_array())
        array = json::array();
    for (const json& entry : list) {
        // Entries that are not objects, or lack the key, are passed over before the lookup, since
        // reading a missing key of a const json object is undefined. Entries added earlier in this
        // call count as held too, so a duplicate within the list is added once.
        const bool present = std::any_of(array.begin(), array.end(), [&](const json& held) {
            return held.is_object() && held.contains(key) && held[key] == entry[key];
        });
        if (!present)
            array.push_back(entry);
    }
}

// A type without a species row gives a monster with no abilities, which Ability can then never
// upgrade.
std::shared_ptr<D::MonsterData> NewMonster(std::string id, std::int32_t type, std::int32_t xp) {
    auto monster = std::make_shared<D::MonsterData>();
    monster->Id = std::move(id);
    monster->Type = type;
    monster->Xp = xp;
    for (const Species& s : AllSpecies())
        if (s.Type == type)
            for (const std::string& name : s.Abilities) {
                auto ability = std::make_shared<D::AbilityData>();
                ability->Id = name;
                ability->Level = 1;
                monster->Abilities.push_back(ability);
            }
    return monster;
}

std::shared_ptr<D::ItemData> NewItem(std::int32_t itemId, std::int32_t amount) {
    auto item = std::make_shared<D::ItemData>();
    item->Id = "sandbox-item-" + std::to_string(itemId);
    item->ItemId = itemId;
    item->Amount = amount;
    return item;
}

// Types 1, 2 and 3 give items 201, 202 and 203, the shard entries AddConfig lists.
std::int32_t ShardOf(std::int32_t type) {
    return 200 + type;
}

// Zero marks an item that gives no experience; Level refuses such items on that value.
std::int32_t ItemXp(std::int32_t itemId) {
    return itemId == 101 ? 300 : itemId == 102 ? 2000 : 0;
}

template <class T>
std::vector<TestPeers::Bytes> Answer(const T& record) {
    return TestPeers::RoomScript::Answers(record);
}

std::vector<TestPeers::Bytes> Refuse(const char* why) {
    Platform::Log::Info("sandbox: upgrade refused: {}", why);
    return Answer(GameError(why));
}

// Brings a 64-bit amount into the records' 32-bit fields without wrapping: -5 becomes 0 and
// 3000000000 becomes 2147483647.
std::int32_t Narrow(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 2147483647));
}

// A round picture of one colour, 64 x 64.
std::string Disc(glm::u8vec4 colour) {
    Platform::Sprite picture;
    picture.Size = {64, 64};
    picture.Pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre of pixels 0 to 63 is 31.5, between the two middle ones. With a radius of
            // 30 the disc spans pixels 2 to 61, leaving two transparent pixels at each edge.
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const bool inside = dx * dx + dy * dy <= 30.0f * 30.0f;
            // Rows follow one another with four bytes to a pixel: x = 2, y = 1 starts at (64 + 2)
            // * 4 = 264.
            const std::size_t i = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
            picture.Pixels[i] = colour.r;
            picture.Pixels[i + 1] = colour.g;
            picture.Pixels[i + 2] = colour.b;
            // Outside the disc only alpha drops to 0; the colour stays, so smoothing across the
            // rim blends in no other colour.
            picture.Pixels[i + 3] = inside ? colour.a : 0;
        }
    const std::vector<std::uint8_t> png = Platform::ImageEncoder::Png(picture);
    return std::string(png.begin(), png.end());
}

}  // namespace

SandboxCollection::SandboxCollection() {
    // The order is part of the state: the squad is the front of this list, and Replace works by
    // exchanging positions.
    monsters_ = {NewMonster("sandbox-mon-1", 1, 1500), NewMonster("sandbox-mon-2", 2, 300),
                 NewMonster("sandbox-mon-3", 3, 0),    NewMonster("sandbox-mon-4", 1, 24300),
                 NewMonster("sandbox-mon-5", 2, 4000), NewMonster("sandbox-mon-6", 3, 800)};
    // Only type 1 starts with the three shards Rank takes. Type 2 has one and type 3 none, so
    // their rank upgrades cannot pass the item check with this stock.
    items_ = {NewItem(101, 10), NewItem(102, 3), NewItem(201, 3), NewItem(202, 1), NewItem(kScroll, 6)};
    coins_ = 25000;
    diamonds_ = SandboxSeason::StartDiamonds;  // the one wallet the pass spends from too
}

// Lists are merged entry by entry on their key, while the cost, cap and damage tables further down
// are added only when the document has no such member at all. A second call on the same document
// therefore adds nothing.
void SandboxCollection::AddConfig(json& document) {
    json species = json::array();
    for (const Species& s : AllSpecies())
        species.push_back({{"Type", s.Type},
                           {"Name", s.Name},
                           {"Element", s.Element},
                           {"AbilityIds", s.Abilities},
                           {"BaseStats", s.BaseStats}});
    AddMissing(document, "Monsters", "Type", species);
    // A species already there keeps its own values; it only gains what it lacks.
    for (json& held : document["Monsters"])
        for (const json& mine : species)
            if (held.is_object() && held.value("Type", -1) == mine["Type"])
                for (const char* member : {"Element", "AbilityIds", "BaseStats"})
                    if (!held.contains(member))
                        held[member] = mine[member];
    AddMissing(document, "Abilities", "Id",
               json::array({{{"Id", "rest"}, {"Name", "Rest"}, {"Type", "Rest"}, {"EffectId", "Rest"}},
                            {{"Id", "slash"},
                             {"Name", "Slash"},
                             {"Type", "Normal"},
                             {"Sp", 2},
                             {"Dmg", 10},
                             {"EffectId", "Slash"}},
                            {{"Id", "blaze"},
                             {"Name", "Blaze"},
                             {"Type", "Elemental"},
                             {"Sp", 30},
                             {"Dmg", 20},
                             {"Element", "Pyro"},
                             {"EffectId", "Fire Ball"}},
                            {{"Id", "vine"},
                             {"Name", "Vine Lash"},
                             {"Type", "Elemental"},
                             {"Sp", 25},
                             {"Dmg", 18},
                             {"Element", "Dendro"},
                             {"EffectId", "Vine Lash"}},
                            {{"Id", "gust"},
                             {"Name", "Gust"},
                             {"Type", "Elemental"},
                             {"Sp", 20},
                             {"Dmg", 16},
                             {"Element", "Anemo"},
                             {"EffectId", "Gust"}}}));
    AddMissing(document, "Items", "Id",
               json::array({{{"Id", 101}, {"Name", "Small tome"}, {"ItemType", "EXP"}},
                            {{"Id", 102}, {"Name", "Large tome"}, {"ItemType", "EXP"}},
                            {{"Id", 201}, {"Name", "Ember shard"}, {"ItemType", "Potential"}},
                            {{"Id", 202}, {"Name", "Moss shard"}, {"ItemType", "Potential"}},
                            {{"Id", 203}, {"Name", "Gale feather"}, {"ItemType", "Potential"}},
                            {{"Id", kScroll}, {"Name", "Skill scroll"}, {"ItemType", "Abilities"}}}));
    json& main = document["Main"];
    if (!main.is_object())
        main = json::object();
    // JSON object keys are strings, hence "101". The values come from the function Level uses, so
    // the experience shown and the experience given agree.
    if (!main.contains("ItemXp"))
        main["ItemXp"] = {{"101", ItemXp(101)}, {"102", ItemXp(102)}};

    // The amount of 3 is the same number Rank checks and spends; change them together.
    if (!document.contains("MonsterUpgrades")) {
        json upgrades = json::array();
        for (const Species& s : AllSpecies())
            upgrades.push_back({{"Element", s.Element},
                                {"Rank", 1},
                                {"Materials", {{{"ItemId", ShardOf(s.Type)}, {"Amount", 3}}}}});
        document["MonsterUpgrades"] = upgrades;
    }
    // Step n costs n scrolls, matching Ability, which charges the current level. Going from 1 to 3
    // takes 1 + 2 = 3 scrolls, so the starting six pay for two abilities to level 3, or for one to
    // level 4 once its monster's rank allows it.
    if (!document.contains("AbilityUpgrades")) {
        json upgrades = json::array();
        for (const char* element : {"None", "Pyro", "Dendro", "Anemo"})
            for (int level = 1; level <= 5; ++level)
                upgrades.push_back({{"Element", element},
                                    {"Rank", level},
                                    {"Materials", {{{"ItemId", kScroll}, {"Amount", level}}}}});
        document["AbilityUpgrades"] = upgrades;
    }
    // Written from kRankCaps, the array Ability enforces, so the client's caps and the refusals
    // stay in step.
    if (!document.contains("AbilityCaps")) {
        json caps = json::array();
        for (const Species& s : AllSpecies())
            for (int rank = 0; rank <= 1; ++rank)
                caps.push_back(
                    {{"MonsterId", s.Type},
                     {"MonsterRank", rank},
                     {"AbilityCaps", {{"Normal", kRankCaps[rank]}, {"Elemental", kRankCaps[rank]}}}});
        document["AbilityCaps"] = caps;
    }
    if (!document.contains("AbilityDamage"))
        document["AbilityDamage"] = {{"Normal", {1.0, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25}},
                                     {"Elemental", {1.0, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0}}};
}

void SandboxCollection::Fill(D::PlayerStateUpdate& state) const {
    std::lock_guard lock(mutex_);
    for (const auto& m : monsters_)
        state.Mons.push_back(std::make_shared<D::MonsterData>(*m));
    for (const auto& item : items_)
        state.Items.push_back(item->Clone());
    // The wallet goes only into a player record that is already there; without one, the monsters
    // and items are still added.
    if (state.Player) {
        state.Player->Coins = Narrow(coins_);
        state.Player->Diamonds = Narrow(diamonds_);
    }
}

// Has to name the same four records ServeOn installs rules for; a new request needs both.
bool SandboxCollection::Handles(std::uint16_t messageType) {
    return messageType == D::ReplaceSquadMember::Type || messageType == D::UpgradeMonsterLevel::Type ||
           messageType == D::UpgradeMonsterRank::Type || messageType == D::UpgradeAbilityLevel::Type;
}

// The rules capture this, so the collection has to outlive the script's use of them. Each handler
// locks mutex_ itself, so no lock is taken here.
void SandboxCollection::ServeOn(TestPeers::RoomScript& script) {
    script.SetRule<D::ReplaceSquadMember>(
        [this](const D::ReplaceSquadMember& r) { return Replace(r.SwapInId, r.SwapOutId); });
    script.SetRule<D::UpgradeMonsterLevel>(
        [this](const D::UpgradeMonsterLevel& r) { return Level(r.MonsterId, r.ItemId, r.ItemAmount); });
    script.SetRule<D::UpgradeMonsterRank>(
        [this](const D::UpgradeMonsterRank& r) { return Rank(r.MonsterId); });
    script.SetRule<D::UpgradeAbilityLevel>(
        [this](const D::UpgradeAbilityLevel& r) { return Ability(r.MonsterId, r.AbilityId); });
}

// The caller holds mutex_. The result is the collection's own monster, not a copy, so a handler's
// change through it is the stored change. An absent id matches nothing.
std::shared_ptr<D::MonsterData> SandboxCollection::Find(const std::optional<std::string>& id) const {
    for (const auto& m : monsters_)
        if (id && m->Id == id)
            return m;
    return nullptr;
}

// Sums over all stacks of the item, since a holding may be split; the 64-bit total cannot wrap.
std::int64_t SandboxCollection::Owned(std::int32_t itemId) const {
    std::int64_t owned = 0;
    for (const auto& item : items_)
        if (item->ItemId == itemId)
            owned += item->Amount;
    return owned;
}

// Takes from the stacks in list order until the amount is met: spending 4 from stacks of 2 and 5
// leaves 0 and 3. The handlers compare with Owned first, because a shortfall here would empty the
// stacks without any report.
void SandboxCollection::Spend(std::int32_t itemId, std::int64_t amount) {
    for (auto& item : items_)
        if (item->ItemId == itemId && amount > 0) {
            const std::int64_t taken = std::min<std::int64_t>(item->Amount, amount);
            item->Amount = Narrow(item->Amount - taken);
            amount -= taken;
        }
    // Used-up stacks go after the loop, since erasing inside it would invalidate the iteration.
    // The item list in the answer then no longer shows them.
    std::erase_if(items_, [](const auto& item) { return item->Amount <= 0; });
}

// Upgraded calls this function while mutex_ is held, and the mutex is not recursive. The function
// must therefore not call back into Fill, Coins, Monsters or anything else here that locks.
void SandboxCollection::SetOtherItems(std::function<std::vector<std::shared_ptr<D::ItemData>>()> items) {
    std::lock_guard lock(mutex_);
    otherItems_ = std::move(items);
}

// Called with mutex_ held, after the change is made. When coins were spent, the player record goes
// out ahead of the upgrade result.
std::vector<TestPeers::Bytes> SandboxCollection::Upgraded(const std::shared_ptr<D::MonsterData>& monster,
                                                          bool coinsChanged) const {
    std::vector<Bytes> out;
    if (coinsChanged) {
        D::PlayerData player;
        player.Coins = Narrow(coins_);
        player.Diamonds = Narrow(diamonds_);
        out = Answer(player);
    }
    D::UpgradeMonsterResult result;
    result.Monster = std::make_shared<D::MonsterData>(*monster);
    // With no function set, the list holds the collection's own stacks alone.
    if (otherItems_)
        result.AllItems = otherItems_();
    for (const auto& item : items_)
        result.AllItems.push_back(item->Clone());
    for (Bytes& frame : Answer(result))
        out.push_back(std::move(frame));
    return out;
}

std::vector<TestPeers::Bytes> SandboxCollection::Replace(const std::optional<std::string>& in,
                                                         const std::optional<std::string>& out) {
    std::lock_guard lock(mutex_);
    const auto a =
        std::find_if(monsters_.begin(), monsters_.end(), [&](const auto& m) { return in && m->Id == in; });
    const auto b =
        std::find_if(monsters_.begin(), monsters_.end(), [&](const auto& m) { return out && m->Id == out; });
    // An id that is absent or not found refuses the whole request, so the order never changes
    // halfway.
    if (a == monsters_.end() || b == monsters_.end())
        return Refuse(kUnknownMonster);
    // Exchanges the two places and leaves the rest alone: swapping sandbox-mon-5 in for
    // sandbox-mon-2 gives 1, 5, 3, 4, 2, 6. The same id on both sides changes nothing and is still
    // answered with the list.
    std::iter_swap(a, b);
    D::UpdateMonsters update;
    for (const auto& m : monsters_)
        update.Mons.push_back(std::make_shared<D::MonsterData>(*m));
    return Answer(update);
}

std::vector<TestPeers::Bytes> SandboxCollection::Level(const std::optional<std::string>& id,
                                                       std::int32_t itemId, std::int32_t amount) {
    std::lock_guard lock(mutex_);
    const auto monster = Find(id);
    if (!monster)
        return Refuse(kUnknownMonster);
    // The sign test matters: a negative amount would pass the Owned comparison and then take
    // experience away. The ItemXp test keeps shards and scrolls from being spent as tomes.
    if (amount <= 0 || ItemXp(itemId) == 0 || Owned(itemId) < amount)
        return Refuse(kNotEnoughItems);
    if (monster->Level() >= monster->MaxLevel())
        return Refuse(kAtTheCap);
    Spend(itemId, amount);
    // Widened before multiplying, as 2000 times a large amount would not fit 32 bits. Ten small
    // tomes on sandbox-mon-3 give 0 + 300 * 10 = 3000, if its cap allows that much. The total
    // stops at the experience of the monster's highest level, while the items are spent in full.
    const std::int64_t xp =
        static_cast<std::int64_t>(monster->Xp) + static_cast<std::int64_t>(ItemXp(itemId)) * amount;
    monster->Xp = Narrow(std::min<std::int64_t>(xp, Conf::Xp(monster->MaxLevel())));
    return Upgraded(monster, false);
}

std::vector<TestPeers::Bytes> SandboxCollection::Rank(const std::optional<std::string>& id) {
    std::lock_guard lock(mutex_);
    const auto monster = Find(id);
    if (!monster)
        return Refuse(kUnknownMonster);
    // Comes before the cost lookup, so no price is asked for a rank above the highest.
    if (monster->Rank >= Conf::MaxRank())
        return Refuse(kAtTheCap);
    const std::int64_t cost = Conf::GetMonsterUpgradeCoins(monster->Rank + 1);
    // Coins are checked before shards, so a player short of both is told about the coins. Nothing
    // is taken until both checks pass.
    if (coins_ < cost)
        return Refuse(kNotEnoughCoins);
    const std::int32_t shard = ShardOf(monster->Type);
    if (Owned(shard) < 3)
        return Refuse(kNotEnoughItems);
    coins_ -= cost;
    Spend(shard, 3);
    ++monster->Rank;
    // The flag is true here alone: of the three upgrades, only this one spends coins, so only its
    // answer carries the player record.
    return Upgraded(monster, true);
}

std::vector<TestPeers::Bytes> SandboxCollection::Ability(const std::optional<std::string>& id,
                                                         const std::optional<std::string>& abilityId) {
    std::lock_guard lock(mutex_);
    const auto monster = Find(id);
    if (!monster)
        return Refuse(kUnknownMonster);
    std::shared_ptr<D::AbilityData> ability;
    // Rest is left out on purpose of the match, so a request to upgrade it is refused like one for
    // an ability the monster lacks.
    for (const auto& a : monster->Abilities)
        if (abilityId && a->Id == abilityId && a->Id != "rest")
            ability = a;
    if (!ability)
        return Refuse(kUnknownMonster);
    // The clamp keeps the index inside the two caps: ranks above 1 use the cap of 6.
    const std::int32_t cap = kRankCaps[std::clamp(monster->Rank, 0, 1)];
    // The second test ends upgrades at level 6, after the five priced steps, even if a cap were
    // raised.
    if (ability->Level >= cap || ability->Level > 5)
        return Refuse(kAtTheCap);
    if (Owned(kScroll) < ability->Level)
        return Refuse(kNotEnoughItems);
    // The price is the level before the step, so spending has to come before the increment: going
    // from 2 to 3 costs 2 scrolls, not 3.
    Spend(kScroll, ability->Level);
    ++ability->Level;
    return Upgraded(monster, false);
}

std::vector<SandboxPicture> SandboxCollection::Pictures() {
    // The numbers in the names are the item ids AddConfig lists. The scroll's 301 is written out
    // here, so it does not follow a change of kScroll.
    const struct {
        std::string name;
        glm::u8vec4 colour;
    } pictures[] = {{"coins", {240, 196, 60, 255}},    {"item_101", {120, 170, 255, 255}},
                    {"item_102", {60, 90, 220, 255}},  {"item_201", {235, 90, 50, 255}},
                    {"item_202", {90, 190, 80, 255}},  {"item_203", {200, 230, 240, 255}},
                    {"item_301", {190, 120, 230, 255}}};
    std::vector<SandboxPicture> out;
    for (const auto& p : pictures)
        out.push_back({"Assets/Items/" + p.name + ".png", "items/" + p.name + ".png", Disc(p.colour)});
    return out;
}

std::vector<std::shared_ptr<D::MonsterData>> SandboxCollection::Monsters() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<D::MonsterData>> out;
    for (const auto& m : monsters_)
        out.push_back(std::make_shared<D::MonsterData>(*m));
    return out;
}

std::int64_t SandboxCollection::Coins() const {
    std::lock_guard lock(mutex_);
    return coins_;
}

}  // namespace Tools
