/*
 * Carries no data at all: the arrival of message 322 is the whole request.
 */
#pragma once
// Asks the server to respawn the player.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct RespawnPlayer final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 322;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.RespawnPlayer";
    std::uint16_t MessageType() const override { return Type; }

    // An empty tuple keeps the same shape as the messages that do have fields.
    static constexpr auto Fields() { return std::tuple{}; }
};

}  // namespace Backend::Gloamkin::Data
