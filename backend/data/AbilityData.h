#pragma once
// One ability of an owned monster, with its level and the load it gathered in the current battle.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "backend/common/Wire.h"
#include "backend/data/config/AbilityConf.h"
#include "backend/data/config/ConfigCache.h"

namespace Backend::Gloamkin::Data {

struct MonsterData;

using AbilityConfPtr = std::shared_ptr<const Config::AbilityConf>;

struct AbilityData {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.AbilityData";

    // The definition, AbilityConf.Id.
    std::optional<std::string> Id;
    std::int32_t Level = 0;
    // Load gathered towards an ultimate.
    std::int32_t Load = 0;

    // The definition through the current configuration on first use, then kept; the first configured
    // ability when none has this id (null only without any configured ability).
    AbilityConfPtr Config() const;
    // Damage factor: the level's multiplier times the definition's base damage; 0 without a definition.
    double Dmg() const;
    // Rest is always usable, an ultimate once its load reaches the cost, anything else while the
    // carrying monster has the stamina.
    bool CanUse(const MonsterData& monster) const;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &AbilityData::Id, "Id"),
                          Common::Wire::Field(2, &AbilityData::Level, "Level"),
                          Common::Wire::Field(3, &AbilityData::Load, "Load")};
    }

private:
    Config::ConfigCache<Config::AbilityConf> config_;
};

}  // namespace Backend::Gloamkin::Data
