#pragma once
// The game configuration document: the server's description of the game content, read from JSON,
// indexed, and made current for the engine as Conf::Data(). It also carries the game formulas the server and
// the client share.
//
// A document becomes current only once it has been read and indexed without error; until then (and
// when it fails) the previous configuration stays current.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/data/config/AbilityCapConf.h"
#include "backend/data/config/AbilityConf.h"
#include "backend/data/config/Enums.h"
#include "backend/data/config/HashIndex.h"
#include "backend/data/config/ItemConf.h"
#include "backend/data/config/JsonMember.h"
#include "backend/data/config/MainConf.h"
#include "backend/data/config/MaterialConf.h"
#include "backend/data/config/MonsterConf.h"
#include "backend/data/config/NftMapping.h"
#include "backend/data/config/NpcConf.h"
#include "backend/data/config/QuestConf.h"
#include "backend/data/config/SeasonConf.h"
#include "backend/data/config/ShopConf.h"
#include "backend/data/config/UpgradeConf.h"
#include "backend/data/config/ZoneConf.h"

namespace Backend::Gloamkin::Data::Config {

class Conf {
public:
    // Document members. Entries are shared: records keep the entries they resolved, also after a new
    // document replaces this one (the entries of one list are allocated together, so an entry still held
    // keeps the memory of its list).
    std::shared_ptr<const MainConf> Main;
    std::vector<std::shared_ptr<const MonsterConf>> Monsters;
    std::vector<std::shared_ptr<const AbilityConf>> Abilities;
    std::vector<std::shared_ptr<const ItemConf>> Items;
    std::vector<std::shared_ptr<const NpcConf>> Npcs;
    std::vector<std::shared_ptr<const QuestConf>> Quests;
    // Damage multiplier of an attacking element against a defending one.
    std::map<Data::Element, std::map<Data::Element, double>> Elements;
    std::vector<std::shared_ptr<const ZoneConf>> Zones;
    std::vector<std::shared_ptr<const SeasonConf>> Seasons;
    std::vector<std::shared_ptr<const UpgradeConf>> MonsterUpgrades;
    std::vector<std::shared_ptr<const UpgradeConf>> AbilityUpgrades;
    std::vector<std::shared_ptr<const AbilityCapConf>> AbilityCaps;
    // Damage multiplier per ability level (entry 0 is level 0).
    std::map<Data::AbilityType, std::vector<double>> AbilityDamage;
    std::vector<std::shared_ptr<const ShopConf>> Shops;
    std::vector<std::shared_ptr<const NftMapping>> NftMappings;

    // The ten stats in enumeration order: the order in which statistics are computed.
    const std::vector<Data::Stat> StatList;

    // Creates the stat list and the fallback zone. Does not make the instance current: see Load.
    Conf();

    // The current configuration; null before the first document was installed.
    static std::shared_ptr<Conf> Data();
    // Installs a configuration as the current one (the loader, and tests).
    static void SetData(std::shared_ptr<Conf> conf);

    // Reads a document into a new configuration and indexes it; null with the reason in `error` when
    // the text is not a valid document. Does not install it.
    static std::shared_ptr<Conf> Read(std::string_view json, std::string* error = nullptr);
    // Read, then install as current. On failure the previous configuration stays current and null is
    // returned with the reason in `error`.
    static std::shared_ptr<Conf> Load(std::string_view json, std::string* error = nullptr);

    // Builds the indices of characters, zones, quests and seasons. False (with the reason) when the
    // document repeats a quest or season id.
    bool Init(std::string* error = nullptr);

    // Lookups. String comparisons are exact and case-sensitive.
    std::shared_ptr<const MonsterConf> GetMonster(std::int32_t type) const;
    // Every ability whose Id is in `ids`, in configuration order.
    std::vector<std::shared_ptr<const AbilityConf>> GetAbilities(const std::vector<std::string>& ids) const;
    // Falls back to the first configured ability (null when there is none).
    std::shared_ptr<const AbilityConf> GetAbility(std::string_view id) const;
    std::shared_ptr<const ItemConf> GetItem(std::int32_t id) const;
    std::shared_ptr<const NpcConf> GetNpc(std::string_view npcId) const;
    // A new definition with that id and no story variables when none is configured.
    std::shared_ptr<const QuestConf> GetQuest(std::string_view id) const;
    // Null when the room has zones but not this one; the fallback zone when the room has none.
    std::shared_ptr<const ZoneConf> GetZone(std::string_view level, std::uint16_t zoneId) const;
    // Falls back to the first configured season (null when there is none).
    std::shared_ptr<const SeasonConf> GetSeason(std::int32_t id) const;
    std::shared_ptr<const AbilityCapConf> GetAbilityCap(std::int32_t monsterId, std::int32_t rank) const;
    // Copies: the caller may change them without touching the configuration.
    std::vector<MaterialConf> UpgradeRankItems(Data::Element element, std::int32_t rank) const;
    std::vector<MaterialConf> UpgradeAbilityItems(Data::Element element, std::int32_t level) const;
    std::int32_t GetItemXp(std::int32_t itemId) const;
    std::vector<std::shared_ptr<const NftMapping>> GetRewardItems(std::int32_t rewardId) const;
    // 1.0 (no change) for a pair of elements the document does not give.
    double ElementModifier(Data::Element att, Data::Element def) const;

    // Season pass tiers.
    static std::int32_t TierLevel(std::int32_t xp);
    static std::int32_t TierXp(std::int32_t level);
    static std::int32_t MaxRoomPlayers(std::string_view roomId);

    // Monster formulas. Only GetAbilityDamage reads the configuration.
    static std::int32_t Level(std::int32_t xp);
    static std::int32_t Xp(std::int32_t level);
    static std::int32_t MaxLevel(std::int32_t rank);
    static std::int32_t MaxRank();
    static std::int32_t GetMonsterUpgradeCoins(std::int32_t rank);
    static std::int32_t CalcATK(std::int32_t bv, std::int32_t rank, std::int32_t level);
    static std::int32_t CalcDEF(std::int32_t bv, std::int32_t rank, std::int32_t level);
    static std::int32_t CalcHP(std::int32_t bv, std::int32_t rank, std::int32_t level);
    // The multiplier at that level; past the end of the list, the last entry; below 0, the first.
    // 1.0 when the type has no (or an empty) list.
    double GetAbilityDamage(std::int32_t level, Data::AbilityType abilityType) const;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Main", &Conf::Main),
                          Json::Member("Monsters", &Conf::Monsters),
                          Json::Member("Abilities", &Conf::Abilities),
                          Json::Member("Items", &Conf::Items),
                          Json::Member("Npcs", &Conf::Npcs),
                          Json::Member("Quests", &Conf::Quests),
                          Json::Member("Elements", &Conf::Elements),
                          Json::Member("Zones", &Conf::Zones),
                          Json::Member("Seasons", &Conf::Seasons),
                          Json::Member("MonsterUpgrades", &Conf::MonsterUpgrades),
                          Json::Member("AbilityUpgrades", &Conf::AbilityUpgrades),
                          Json::Member("AbilityCaps", &Conf::AbilityCaps),
                          Json::Member("AbilityDamage", &Conf::AbilityDamage),
                          Json::Member("Shops", &Conf::Shops),
                          Json::Member("NftMappings", &Conf::NftMappings)};
    }

private:
    std::shared_ptr<const ZoneConf> fallbackZone_;
    // Index keys. A key's text views the text of the entry held with it, so an index stays sound
    // whatever becomes of the lists after Init.
    struct TextKey {
        std::size_t Hash = 0;
        std::string_view Text;
        explicit TextKey(std::string_view text) : Hash(std::hash<std::string_view>{}(text)), Text(text) {}
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct ZoneKey {
        std::size_t Hash = 0;
        std::string_view Level;
        std::uint16_t Id = 0;
        ZoneKey(const TextKey& room, std::uint16_t id)
            : Hash(room.Hash ^ (std::size_t{id} * 0x9E3779B97F4A7C15u)), Level(room.Text), Id(id) {}
        friend bool operator==(const ZoneKey&, const ZoneKey&) = default;
    };
    HashIndex<TextKey, std::shared_ptr<const NpcConf>> npcs_;
    HashIndex<ZoneKey, std::shared_ptr<const ZoneConf>> zones_;
    // A zone of each room that has zones; a room without any has the fallback zone.
    HashIndex<TextKey, std::shared_ptr<const ZoneConf>> zoneRooms_;
    HashIndex<TextKey, std::shared_ptr<const QuestConf>> quests_;
    std::unordered_map<std::int32_t, std::shared_ptr<const SeasonConf>> seasons_;
};

}  // namespace Backend::Gloamkin::Data::Config
