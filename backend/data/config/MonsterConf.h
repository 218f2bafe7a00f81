#pragma once
// A species: its element, abilities, base statistics and per-stat multipliers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/data/config/AbilityConf.h"
#include "backend/data/config/Enums.h"
#include "backend/data/config/FlatMap.h"
#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct MonsterConf {
    // Species number.
    std::int32_t Type = 0;
    std::optional<std::string> Name;
    Data::Element Element = Data::Element::None;
    std::vector<std::string> AbilityIds;
    // Base value of every stat; all ten are needed to compute a monster's statistics.
    FlatMap<Data::Stat, std::int32_t> BaseStats;
    // A stat without an entry has the multiplier 1.0.
    FlatMap<Data::Stat, double> Bonuses;

    // The definitions of AbilityIds in configuration order, resolved through the current
    // configuration on first use and kept from then on.
    const std::vector<std::shared_ptr<const AbilityConf>>& Abilities() const;
    // The base value, 0 when the species has none for the stat.
    std::int32_t GetStat(Data::Stat stat) const;
    // The multiplier, 1.0 when the species has none for the stat.
    double GetBonus(Data::Stat stat) const;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Type", &MonsterConf::Type),
                          Json::Member("Name", &MonsterConf::Name),
                          Json::Member("Element", &MonsterConf::Element),
                          Json::Member("AbilityIds", &MonsterConf::AbilityIds),
                          Json::Member("BaseStats", &MonsterConf::BaseStats),
                          Json::Member("Bonuses", &MonsterConf::Bonuses)};
    }

private:
    mutable std::optional<std::vector<std::shared_ptr<const AbilityConf>>> abilities_;
};

}  // namespace Backend::Gloamkin::Data::Config
