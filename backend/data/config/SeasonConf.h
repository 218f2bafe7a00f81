#pragma once
// A season pass: one reward per tier (position i belongs to tier i + 1 as shown to the player).
#include <cstdint>
#include <tuple>
#include <vector>

#include "backend/common/DateTime.h"
#include "backend/data/config/JsonMember.h"
#include "backend/data/config/PassReward.h"

namespace Backend::Gloamkin::Data::Config {

struct SeasonConf {
    std::int32_t Id = 0;
    std::vector<PassReward> Rewards;
    Common::DateTime StartTime;
    Common::DateTime EndTime;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Id", &SeasonConf::Id), Json::Member("Rewards", &SeasonConf::Rewards),
                          Json::Member("StartTime", &SeasonConf::StartTime),
                          Json::Member("EndTime", &SeasonConf::EndTime)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
