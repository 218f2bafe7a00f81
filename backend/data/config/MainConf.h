#pragma once
// Global settings of the game content.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/common/Vec3.h"
#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct MainConf {
    std::optional<std::string> GameVersion;
    // Room of a new player.
    std::optional<std::string> StartRoom;
    std::map<std::string, Common::Data::Vec3> StartPositions;
    Common::Data::Vec3 StartPos;
    // Species numbers of a new player's monsters.
    std::vector<std::int32_t> StartMonsters;
    std::int32_t EncounterCooldownSeconds = 0;
    std::vector<double> AbilityDamage;
    std::vector<double> AbilityDamageUlti;
    std::int32_t SeasonPremiumDiamonds = 0;
    // Diamond price of one season-pass tier.
    std::int32_t SeasonClaimDiamonds = 0;
    // Experience that one unit of an item grants, by item definition number.
    std::map<std::int32_t, std::int32_t> ItemXp;

    static constexpr auto Members() {
        return std::tuple{Json::Member("GameVersion", &MainConf::GameVersion),
                          Json::Member("StartRoom", &MainConf::StartRoom),
                          Json::Member("StartPositions", &MainConf::StartPositions),
                          Json::Member("StartPos", &MainConf::StartPos),
                          Json::Member("StartMonsters", &MainConf::StartMonsters),
                          Json::Member("EncounterCooldownSeconds", &MainConf::EncounterCooldownSeconds),
                          Json::Member("AbilityDamage", &MainConf::AbilityDamage),
                          Json::Member("AbilityDamageUlti", &MainConf::AbilityDamageUlti),
                          Json::Member("SeasonPremiumDiamonds", &MainConf::SeasonPremiumDiamonds),
                          Json::Member("SeasonClaimDiamonds", &MainConf::SeasonClaimDiamonds),
                          Json::Member("ItemXp", &MainConf::ItemXp)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
