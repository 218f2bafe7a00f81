/*
 * Tells the receiver, as message 240, which player is gone by sending only the player's number.
 */
#pragma once
// A player left the room.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct RemovePlayer final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 240;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.RemovePlayer";
    std::uint16_t MessageType() const override { return Type; }

    // Stays 0 until it is set, so 0 can also mean that no number was filled in.
    std::int32_t Id = 0;

    static constexpr auto Fields() { return std::tuple{Common::Wire::Field(1, &RemovePlayer::Id, "Id")}; }
};

}  // namespace Backend::Gloamkin::Data
