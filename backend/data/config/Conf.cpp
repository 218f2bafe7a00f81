/*
 * Turns the JSON configuration text into an indexed object, keeps one such object current per
 * engine, and answers content lookups and formulas from it. Load runs Read, which fills a new
 * object and calls Init, and only a fully indexed object reaches SetData. Lookups of characters,
 * zones, quests and seasons go through the indices Init built, so they find nothing before it has
 * run; the other lookups scan the document lists directly. The static formulas need no
 * configuration at all.
 */
#include "backend/data/config/Conf.h"

#include <cmath>
#include <utility>

#include "backend/data/config/JsonReader.h"
#include "backend/data/config/MathUtil.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Log.h"

namespace Backend::Gloamkin::Data::Config {

using Util::MathUtil;

namespace {

// The installed configuration belongs to the engine, so a new engine (a test's) starts without one.
struct Installed {
    std::shared_ptr<Conf> conf;
};

// Returns a reference to the engine's slot, so Data reads and SetData replaces the same pointer.
// Data hands out a copy of that pointer, which keeps a configuration alive for its holder after
// another is installed.
std::shared_ptr<Conf>& Current() {
    return Platform::EngineLocal<Installed>().conf;
}

std::shared_ptr<const ZoneConf> MakeFallbackZone() {
    // Rooms without zones still offer encounters: species 1, always.
    auto zone = std::make_shared<ZoneConf>();
    zone->Setting = "Forest";
    zone->Encounters[1] = 1.0;
    return zone;
}

// Callers may pass null when they don't want the reason.
void SetError(std::string* error, std::string text) {
    if (error != nullptr)
        *error = std::move(text);
}

}  // namespace

Conf::Conf()
    : StatList{Stat::ATK,      Stat::DEF,     Stat::HP,   Stat::EM,     Stat::STA,
               Stat::CritRate, Stat::CritDMG, Stat::Heal, Stat::Shield, Stat::Resistance},
      fallbackZone_(MakeFallbackZone()) {}

std::shared_ptr<Conf> Conf::Data() {
    return Current();
}

void Conf::SetData(std::shared_ptr<Conf> conf) {
    Current() = std::move(conf);
}

// Works on a fresh object, so a failure at any step discards it whole and leaves the current
// configuration alone. Reading and indexing failures both end as null plus a reason; the caller
// need not catch the standard exceptions reading raises.
std::shared_ptr<Conf> Conf::Read(std::string_view json, std::string* error) {
    auto conf = std::make_shared<Conf>();
    try {
        Json::ReadText(json, *conf);
    } catch (const Json::ReadError& e) {
        SetError(error, e.what());
        return nullptr;
    } catch (const std::exception& e) {
        // Allocation failures and the like: still a document that did not read.
        SetError(error, std::string("configuration not read: ") + e.what());
        return nullptr;
    }
    std::string initError;
    if (!conf->Init(&initError)) {
        SetError(error, std::move(initError));
        return nullptr;
    }
    return conf;
}

std::shared_ptr<Conf> Conf::Load(std::string_view json, std::string* error) {
    // Collected locally so the reason can be logged even when the caller passed no error pointer.
    std::string reason;
    auto conf = Read(json, &reason);
    if (!conf) {
        Platform::Log::Error("Configuration document rejected, the previous one stays in use: {}", reason);
        SetError(error, std::move(reason));
        return nullptr;
    }
    SetData(conf);
    return conf;
}

// Fills local indices first and moves them into the members at the end, so a repeated id returns
// false with the earlier indices untouched. Changing the lists afterwards doesn't update the
// indices; Init has to run again.
bool Conf::Init(std::string* error) {
    HashIndex<TextKey, std::shared_ptr<const NpcConf>> npcs(Npcs.size());
    for (const auto& npc : Npcs) {
        if (!npc || !npc->Id) {
            Platform::Log::Warning("Configuration: a character without Id is left out");
            continue;
        }
        npcs.insert_or_assign(TextKey(*npc->Id), npc);
    }

    HashIndex<ZoneKey, std::shared_ptr<const ZoneConf>> zones(Zones.size());
    HashIndex<TextKey, std::shared_ptr<const ZoneConf>> zoneRooms;
    for (const auto& zone : Zones) {
        if (!zone || !zone->Level) {
            Platform::Log::Warning("Configuration: a zone without Level is left out");
            continue;
        }
        const TextKey room(*zone->Level);
        zones.insert_or_assign(ZoneKey(room, zone->Id), zone);
        // One entry per room is enough here: GetZone only asks whether the room occurs at all.
        zoneRooms.insert_or_assign(room, zone);
    }

    // Quest and season ids identify progress on the server; a repeated one makes the document ambiguous.
    HashIndex<TextKey, std::shared_ptr<const QuestConf>> quests(Quests.size());
    for (const auto& quest : Quests) {
        if (!quest || !quest->Id) {
            Platform::Log::Warning("Configuration: a quest without Id is left out");
            continue;
        }
        // A false result means the id was already present.
        if (!quests.insert_or_assign(TextKey(*quest->Id), quest)) {
            SetError(error, "Quests: the id \"" + *quest->Id + "\" is repeated");
            return false;
        }
    }

    std::unordered_map<std::int32_t, std::shared_ptr<const SeasonConf>> seasons;
    seasons.reserve(Seasons.size());
    for (const auto& season : Seasons) {
        if (!season)
            continue;
        if (!seasons.emplace(season->Id, season).second) {
            SetError(error, "Seasons: the id " + std::to_string(season->Id) + " is repeated");
            return false;
        }
    }

    npcs_ = std::move(npcs);
    zones_ = std::move(zones);
    zoneRooms_ = std::move(zoneRooms);
    quests_ = std::move(quests);
    seasons_ = std::move(seasons);
    return true;
}

// A linear scan in document order, so the first of several entries with the same type wins. Null
// list entries are skipped.
std::shared_ptr<const MonsterConf> Conf::GetMonster(std::int32_t type) const {
    for (const auto& monster : Monsters)
        if (monster && monster->Type == type)
            return monster;
    return nullptr;
}

std::vector<std::shared_ptr<const AbilityConf>> Conf::GetAbilities(
    const std::vector<std::string>& ids) const {
    std::vector<std::shared_ptr<const AbilityConf>> found;
    // The configuration drives the outer loop, which gives configuration order whatever the order
    // of ids. The break below adds an ability once even if ids names it twice: ids {"b", "a", "b"}
    // with abilities a, b gives a, b.
    for (const auto& ability : Abilities) {
        if (!ability || !ability->Id)
            continue;
        for (const auto& id : ids) {
            if (id == *ability->Id) {
                found.push_back(ability);
                break;
            }
        }
    }
    return found;
}

std::shared_ptr<const AbilityConf> Conf::GetAbility(std::string_view id) const {
    for (const auto& ability : Abilities)
        if (ability && ability->Id && *ability->Id == id)
            return ability;
    return Abilities.empty() ? nullptr : Abilities.front();
}

std::shared_ptr<const ItemConf> Conf::GetItem(std::int32_t id) const {
    for (const auto& item : Items)
        if (item && item->Id == id)
            return item;
    return nullptr;
}

// The key only views the argument's text, which therefore has to live just for this call.
std::shared_ptr<const NpcConf> Conf::GetNpc(std::string_view npcId) const {
    const auto* found = npcs_.find(TextKey(npcId));
    return found ? *found : nullptr;
}

std::shared_ptr<const QuestConf> Conf::GetQuest(std::string_view id) const {
    if (const auto* found = quests_.find(TextKey(id)))
        return *found;
    // Built anew on each call and not stored in the index, so two calls with the same unknown id
    // return different objects.
    auto quest = std::make_shared<QuestConf>();
    quest->Id = std::string(id);
    return quest;
}

std::shared_ptr<const ZoneConf> Conf::GetZone(std::string_view level, std::uint16_t zoneId) const {
    const TextKey room(level);
    // The room is tested before the zone to tell the two misses apart: an unknown room gets the
    // fallback zone, while an unknown zone number in a known room gives null.
    if (!zoneRooms_.contains(room))
        return fallbackZone_;
    const auto* zone = zones_.find(ZoneKey(room, zoneId));
    return zone ? *zone : nullptr;
}

std::shared_ptr<const SeasonConf> Conf::GetSeason(std::int32_t id) const {
    auto it = seasons_.find(id);
    if (it != seasons_.end())
        return it->second;
    return Seasons.empty() ? nullptr : Seasons.front();
}

std::shared_ptr<const AbilityCapConf> Conf::GetAbilityCap(std::int32_t monsterId, std::int32_t rank) const {
    for (const auto& cap : AbilityCaps)
        if (cap && cap->MonsterId == monsterId && cap->MonsterRank == rank)
            return cap;
    return nullptr;
}

namespace {

// The first entry matching both element and rank supplies the list; no match gives an empty one.
std::vector<MaterialConf> FindMaterials(const std::vector<std::shared_ptr<const UpgradeConf>>& upgrades,
                                        Element element, std::int32_t rank) {
    for (const auto& upgrade : upgrades)
        if (upgrade && upgrade->Element == element && upgrade->Rank == rank)
            return upgrade->Materials;
    return {};
}

}  // namespace

std::vector<MaterialConf> Conf::UpgradeRankItems(Element element, std::int32_t rank) const {
    return FindMaterials(MonsterUpgrades, element, rank);
}

// For ability upgrades the entry's Rank is compared with the ability level.
std::vector<MaterialConf> Conf::UpgradeAbilityItems(Element element, std::int32_t level) const {
    return FindMaterials(AbilityUpgrades, element, level);
}

// An item without an entry, or a document without Main, is worth 0.
std::int32_t Conf::GetItemXp(std::int32_t itemId) const {
    if (!Main)
        return 0;
    auto it = Main->ItemXp.find(itemId);
    return it == Main->ItemXp.end() ? 0 : it->second;
}

std::vector<std::shared_ptr<const NftMapping>> Conf::GetRewardItems(std::int32_t rewardId) const {
    std::vector<std::shared_ptr<const NftMapping>> found;
    for (const auto& mapping : NftMappings)
        if (mapping && mapping->RewardId == rewardId)
            found.push_back(mapping);
    return found;
}

// The outer map is keyed by the attacker and the inner by the defender, so swapping the arguments
// can give another multiplier.
double Conf::ElementModifier(Element att, Element def) const {
    auto attacker = Elements.find(att);
    if (attacker == Elements.end())
        return 1.0;
    auto defender = attacker->second.find(def);
    return defender == attacker->second.end() ? 1.0 : defender->second;
}

// Integer division drops the started tier: 1250 gives 2, and 499 gives 0.
std::int32_t Conf::TierLevel(std::int32_t xp) {
    return xp / 500;
}

// The experience at which a tier begins, the counterpart of TierLevel: tier 2 begins at 1000.
std::int32_t Conf::TierXp(std::int32_t level) {
    return MathUtil::WrapMul(500, level);
}

std::int32_t Conf::MaxRoomPlayers(std::string_view roomId) {
    return roomId == "Level_0" ? 1 : 20;
}

std::int32_t Conf::Level(std::int32_t xp) {
    // Negative experience has no level of its own; the square root would be NaN, which reads as level 1.
    return MathUtil::WrapAdd(MathUtil::FloorToInt(std::sqrt(static_cast<double>(xp) / 300.0)), 1);
}

// The inverse of Level at the thresholds: Xp(3) is 2 * 2 * 300 = 1200, and Level(1200) is
// floor(sqrt(4)) + 1 = 3, while 1199 is still level 2. Squaring makes level 0 give 300, the same
// as level 2.
std::int32_t Conf::Xp(std::int32_t level) {
    double steps = static_cast<double>(level) - 1.0;
    return MathUtil::RoundToInt(steps * steps * 300.0);
}

// Rank 0 allows level 10 and rank 1 allows 20.
std::int32_t Conf::MaxLevel(std::int32_t rank) {
    return MathUtil::WrapAdd(MathUtil::WrapMul(10, rank), 10);
}

std::int32_t Conf::MaxRank() {
    return 1;
}

std::int32_t Conf::GetMonsterUpgradeCoins(std::int32_t rank) {
    return MathUtil::WrapMul(20000, rank);
}

// The steps run in a fixed order because floating-point rounding depends on it, and the final
// floor can turn a tiny difference into a whole point. For bv 100, rank 1, level 8: 12 + 200 =
// 212, minus 10, minus 2, plus 3, minus 1, minus 2 gives 200.
std::int32_t Conf::CalcATK(std::int32_t bv, std::int32_t rank, std::int32_t level) {
    double t = 1.5 * level + static_cast<double>(MathUtil::WrapAdd(bv, MathUtil::WrapMul(bv, rank)));
    t = t - std::sqrt(static_cast<double>(bv)) * rank;
    t = t - static_cast<double>(MathUtil::WrapAdd(MathUtil::WrapMul(rank, rank), rank));
    t = std::sqrt(static_cast<double>(MathUtil::WrapAdd(level, rank))) + t;
    t = t - rank;
    t = t + (-2.0);
    return MathUtil::FloorToInt(t);
}

// For bv 100, rank 1, level 9: 200 + 45 = 245, minus sqrt(900) = 30, gives 215.
std::int32_t Conf::CalcDEF(std::int32_t bv, std::int32_t rank, std::int32_t level) {
    std::int32_t a =
        MathUtil::WrapAdd(MathUtil::WrapAdd(bv, MathUtil::WrapMul(bv, rank)), MathUtil::WrapMul(5, level));
    std::int32_t b = MathUtil::WrapMul(bv, level);
    return MathUtil::FloorToInt(static_cast<double>(a) - std::sqrt(static_cast<double>(b)));
}

// Grows with level to the power 2.5 on top of the ranked base: bv 100, rank 1, level 4 gives 2 *
// 16 + 200 = 232.
std::int32_t Conf::CalcHP(std::int32_t bv, std::int32_t rank, std::int32_t level) {
    std::int32_t a = MathUtil::WrapMul(level, level);
    std::int32_t b = MathUtil::WrapAdd(bv, MathUtil::WrapMul(bv, rank));
    return MathUtil::FloorToInt(std::sqrt(static_cast<double>(level)) * a + b);
}

double Conf::GetAbilityDamage(std::int32_t level, AbilityType abilityType) const {
    auto it = AbilityDamage.find(abilityType);
    if (it == AbilityDamage.end() || it->second.empty())
        return 1.0;
    const auto& list = it->second;
    // Tested before the cast, since a negative level would become a huge index and pick the last
    // entry instead of the first. With {1.0, 1.2, 1.5}, level -1 gives 1.0, level 1 gives 1.2 and
    // level 7 gives 1.5.
    if (level < 0)
        return list.front();
    auto index = static_cast<std::size_t>(level);
    return index < list.size() ? list[index] : list.back();
}

}  // namespace Backend::Gloamkin::Data::Config
