#pragma once
// An ability definition.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "backend/data/config/Enums.h"
#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct AbilityConf {
    std::optional<std::string> Id;
    std::optional<std::string> Name;
    Data::AbilityType Type = Data::AbilityType::Rest;
    // Base damage; times the level's multiplier it gives the damage factor.
    std::int32_t Dmg = 0;
    // Stamina cost.
    std::int32_t Sp = 0;
    // Load cost of an ultimate.
    std::int32_t Lp = 0;
    // Also the key of the ability's upgrade materials.
    Data::Element Element = Data::Element::None;
    // Effect template and icon of the ability.
    std::optional<std::string> EffectId;
    std::int32_t Priority = 0;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Id", &AbilityConf::Id),
                          Json::Member("Name", &AbilityConf::Name),
                          Json::Member("Type", &AbilityConf::Type),
                          Json::Member("Dmg", &AbilityConf::Dmg),
                          Json::Member("Sp", &AbilityConf::Sp),
                          Json::Member("Lp", &AbilityConf::Lp),
                          Json::Member("Element", &AbilityConf::Element),
                          Json::Member("EffectId", &AbilityConf::EffectId),
                          Json::Member("Priority", &AbilityConf::Priority)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
