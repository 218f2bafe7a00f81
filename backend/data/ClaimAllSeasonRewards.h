/*
 * A request without any data: the message type alone says what is wanted.
 */
#pragma once
// Claims every reward that can be claimed.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ClaimAllSeasonRewards final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1020;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ClaimAllSeasonRewards";
    std::uint16_t MessageType() const override { return Type; }

    // The empty tuple states that there are no fields, in the same form as the other records.
    static constexpr auto Fields() { return std::tuple{}; }
};

}  // namespace Backend::Gloamkin::Data
