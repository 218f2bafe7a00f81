/*
 * Brings a player into the room with message 230, which joins two separate objects: where the
 * player stands and who the player is.
 */
#pragma once
// A player enters the room (the local player included).
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerPos.h"

namespace Backend::Gloamkin::Data {

struct SpawnPlayer final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 230;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.SpawnPlayer";
    std::uint16_t MessageType() const override { return Type; }

    // Both pointers are null in a new message, so a sender must set them and a reader should check
    // them first.
    std::shared_ptr<Data::PlayerPos> Pos;
    std::shared_ptr<Data::PlayerInfo> Player;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &SpawnPlayer::Pos, "Pos"),
                          Common::Wire::Field(2, &SpawnPlayer::Player, "Player")};
    }
};

}  // namespace Backend::Gloamkin::Data
