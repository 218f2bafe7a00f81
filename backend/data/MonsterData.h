#pragma once
// An owned monster: experience, rank, abilities and its statistics, which are derived from the species
// entry of the current configuration.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/Dictionary.h"
#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/AbilityData.h"
#include "backend/data/config/ConfigCache.h"
#include "backend/data/config/Enums.h"
#include "backend/data/config/MonsterConf.h"

namespace Backend::Gloamkin::Data {

// A stat dictionary of a monster record.
using StatMap = Common::Dictionary<Stat, std::int32_t>;

using MonsterConfPtr = std::shared_ptr<const Config::MonsterConf>;

// `Type` is the species number here, so the message number lives in `MessageNumber` (and MessageType()).
struct MonsterData final : Common::Data::IMessage {
    static constexpr std::uint16_t MessageNumber = 500;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.MonsterData";
    std::uint16_t MessageType() const override { return MessageNumber; }

    std::optional<std::string> Id;
    // Species number, MonsterConf.Type.
    std::int32_t Type = 0;
    std::int32_t Xp = 0;
    // The potential level, 0 or more.
    std::int32_t Rank = 0;
    StatMap IVs;
    // Maximum statistics.
    StatMap Stats;
    // Current statistics; hit points and stamina fall during a battle.
    StatMap CurrentStats;
    std::vector<std::shared_ptr<AbilityData>> Abilities;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &MonsterData::Id, "Id"),
                          Common::Wire::Field(2, &MonsterData::Type, "Type"),
                          Common::Wire::Field(3, &MonsterData::Xp, "Xp"),
                          Common::Wire::Field(4, &MonsterData::Rank, "Rank"),
                          Common::Wire::Field(5, &MonsterData::IVs, "IVs"),
                          Common::Wire::Field(6, &MonsterData::Stats, "Stats"),
                          Common::Wire::Field(7, &MonsterData::CurrentStats, "CurrentStats"),
                          Common::Wire::Field(8, &MonsterData::Abilities, "Abilities")};
    }

    std::int32_t Level() const;
    // 10 per rank plus 10.
    std::int32_t MaxLevel() const;
    // The species entry through the current configuration on first use, then kept; null when no
    // species has this number.
    MonsterConfPtr Config() const;
    // Abilities whose definition is not a rest, in list order; computed on first use and kept.
    const std::vector<std::shared_ptr<AbilityData>>& AttackAbilities() const;

    std::int32_t GetCurrent(Stat stat) const;
    std::int32_t GetMax(Stat stat) const;
    void SetCurrent(Stat stat, std::int32_t value);

    std::int32_t ATK() const { return GetCurrent(Stat::ATK); }
    std::int32_t DEF() const { return GetCurrent(Stat::DEF); }
    std::int32_t HP() const { return GetCurrent(Stat::HP); }
    std::int32_t EM() const { return GetCurrent(Stat::EM); }
    std::int32_t STA() const { return GetCurrent(Stat::STA); }
    void SetATK(std::int32_t value) { SetCurrent(Stat::ATK, value); }
    void SetDEF(std::int32_t value) { SetCurrent(Stat::DEF, value); }
    void SetHP(std::int32_t value) { SetCurrent(Stat::HP, value); }
    void SetEM(std::int32_t value) { SetCurrent(Stat::EM, value); }
    void SetSTA(std::int32_t value) { SetCurrent(Stat::STA, value); }

    // Recomputes Stats from the species, rank and level. When the species or one of its base values is
    // missing, logs the monster and leaves Stats as they were; false then.
    bool CalcStats();
    // CalcStats, then CurrentStats become a copy of Stats. On failure both stay as they were.
    bool ResetState();

    // Server side.
    void ResetBattleState(std::int32_t hp, std::int32_t sp);
    // A copy that shares the ability objects with this record, whose loads it then clears.
    std::shared_ptr<MonsterData> Clone() const;
    // Experience never passes the start of the level cap.
    void AddXp(std::int32_t xp);

private:
    Config::ConfigCache<Config::MonsterConf> config_;
    mutable std::optional<std::vector<std::shared_ptr<AbilityData>>> attackAbilities_;
};

}  // namespace Backend::Gloamkin::Data
