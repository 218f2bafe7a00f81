#pragma once
// The identity of a player, nested in AuthResult and SpawnPlayer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct PlayerInfo final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 300;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.PlayerInfo";
    std::uint16_t MessageType() const override { return Type; }

    // The player's number on the game server: keys avatars, challenges and fighters.
    std::int32_t Id = 0;
    std::optional<std::string> UserId;
    std::optional<std::string> Name;
    bool HasTfa = false;
    std::optional<std::string> ExtAddress;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &PlayerInfo::Id, "Id"),
                          Common::Wire::Field(2, &PlayerInfo::UserId, "UserId"),
                          Common::Wire::Field(3, &PlayerInfo::Name, "Name"),
                          Common::Wire::Field(4, &PlayerInfo::HasTfa, "HasTfa"),
                          Common::Wire::Field(5, &PlayerInfo::ExtAddress, "ExtAddress")};
    }
};

}  // namespace Backend::Gloamkin::Data
