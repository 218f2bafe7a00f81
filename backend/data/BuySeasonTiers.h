#pragma once
// Buys tiers of the season pass.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct BuySeasonTiers final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1031;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BuySeasonTiers";
    std::uint16_t MessageType() const override { return Type; }

    // The reward position up to which tiers are bought.
    std::int32_t UpToTier = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BuySeasonTiers::UpToTier, "UpToTier")};
    }
};

}  // namespace Backend::Gloamkin::Data
