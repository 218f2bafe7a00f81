#pragma once
// The highest ability level per ability type for one species at one rank; an ability can be levelled
// while its level is below the cap.
#include <cstdint>
#include <tuple>

#include "backend/data/config/Enums.h"
#include "backend/data/config/FlatMap.h"
#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct AbilityCapConf {
    // A species number.
    std::int32_t MonsterId = 0;
    std::int32_t MonsterRank = 0;
    FlatMap<Data::AbilityType, std::int32_t> AbilityCaps;

    static constexpr auto Members() {
        return std::tuple{Json::Member("MonsterId", &AbilityCapConf::MonsterId),
                          Json::Member("MonsterRank", &AbilityCapConf::MonsterRank),
                          Json::Member("AbilityCaps", &AbilityCapConf::AbilityCaps)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
