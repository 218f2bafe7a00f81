/*
 * Keeps a player's progress as plain values, which Fields() ties to the numbers 1 to 7. Nothing is
 * derived or checked here: a new Xp leaves Level as it was, and Coins and Diamonds accept negative
 * numbers.
 */
#pragma once
// The player's progress, alone or nested in AuthResult and PlayerStateUpdate.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Vec3.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct PlayerData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 310;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.PlayerData";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t Level = 0;
    std::int32_t Xp = 0;
    std::int32_t Coins = 0;
    // Also the name of the room scene.
    std::optional<std::string> RoomId;
    // Held by value, so it has no absent state, unlike RoomId, which can tell a missing room from
    // an empty name.
    Common::Data::Vec3 Pos;
    std::int32_t Version = 0;
    std::int32_t Diamonds = 0;

    // Each entry pairs a number with a member, so a new member needs an entry with a number of its
    // own.
    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &PlayerData::Level, "Level"),
                          Common::Wire::Field(2, &PlayerData::Xp, "Xp"),
                          Common::Wire::Field(3, &PlayerData::Coins, "Coins"),
                          Common::Wire::Field(4, &PlayerData::RoomId, "RoomId"),
                          Common::Wire::Field(5, &PlayerData::Pos, "Pos"),
                          Common::Wire::Field(6, &PlayerData::Version, "Version"),
                          Common::Wire::Field(7, &PlayerData::Diamonds, "Diamonds")};
    }
};

}  // namespace Backend::Gloamkin::Data
