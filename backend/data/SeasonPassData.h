#pragma once
// The player's state in the current season pass.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/config/ConfigCache.h"

namespace Backend::Gloamkin::Data::Config {
struct SeasonConf;
}  // namespace Backend::Gloamkin::Data::Config

namespace Backend::Gloamkin::Data {

struct SeasonPassData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1000;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.SeasonPassData";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t SeasonId = 0;
    bool IsPremium = false;
    // Pass experience.
    std::int32_t Xp = 0;
    // Positions (from 0) in the season's reward list that have been claimed.
    std::vector<std::int32_t> Claimed;

    // Xp / 500, remainder dropped. A reward at position i is reached when i < Tier().
    std::int32_t Tier() const;
    // Tiers from the current one up to and including `toTier`; never negative.
    std::int32_t RemainingTiers(std::int32_t toTier) const;
    // The season definition, resolved on first use and kept; the first configured season when none has
    // this id, null when none is configured.
    std::shared_ptr<const Data::Config::SeasonConf> Config() const;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &SeasonPassData::SeasonId, "SeasonId"),
                          Common::Wire::Field(2, &SeasonPassData::IsPremium, "IsPremium"),
                          Common::Wire::Field(3, &SeasonPassData::Xp, "Xp"),
                          Common::Wire::Field(4, &SeasonPassData::Claimed, "Claimed")};
    }

private:
    Config::ConfigCache<Config::SeasonConf> config_;
};

}  // namespace Backend::Gloamkin::Data
