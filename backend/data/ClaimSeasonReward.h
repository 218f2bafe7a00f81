#pragma once
// Claims one reward of the season pass.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ClaimSeasonReward final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1010;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ClaimSeasonReward";
    std::uint16_t MessageType() const override { return Type; }

    // Position (from 0) in the season's reward list.
    std::int32_t Index = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ClaimSeasonReward::Index, "Index")};
    }
};

}  // namespace Backend::Gloamkin::Data
