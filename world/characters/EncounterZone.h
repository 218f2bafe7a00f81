#pragma once
// An encounter area as authored in a room scene, with the fields of the configuration's zone entries.
// The game server decides encounters, so nothing in the client reads it, and it switches its own object
// off as soon as it wakes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "world/characters/EncounterConf.h"

namespace Level {

class EncounterZone : public Platform::Component {
public:
    std::string TypeName() const override { return "EncounterZone"; }

    std::uint16_t Id = 0;
    std::string Setting = "Forest";
    std::int32_t NumberFrom = 2;
    std::int32_t NumberTo = 4;
    std::vector<EncounterConf> Encounters;

protected:
    void Awake() override { GetGameObject().SetActive(false); }
};

}  // namespace Level
