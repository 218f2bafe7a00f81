#pragma once
// An encounter zone of a room: the chance of meeting each species there.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "backend/data/config/FlatMap.h"
#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct ZoneConf {
    // Zone number within its room.
    std::uint16_t Id = 0;
    // The room.
    std::optional<std::string> Level;
    std::optional<std::string> Setting;
    std::int32_t NumberFrom = 0;
    std::int32_t NumberTo = 0;
    // Chance per species number.
    FlatMap<std::int32_t, double> Encounters;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Id", &ZoneConf::Id),
                          Json::Member("Level", &ZoneConf::Level),
                          Json::Member("Setting", &ZoneConf::Setting),
                          Json::Member("NumberFrom", &ZoneConf::NumberFrom),
                          Json::Member("NumberTo", &ZoneConf::NumberTo),
                          Json::Member("Encounters", &ZoneConf::Encounters)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
