#pragma once
// One monster of an encounter area, as authored in a room scene (the game server decides encounters).
#include <cstdint>

namespace Level {

struct EncounterConf {
    std::int32_t MonsterType = 0;
    double Chance = 0.0;
};

}  // namespace Level
