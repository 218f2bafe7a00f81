#pragma once
// The game server's answer to AuthRequest: who is logged in, their progress and the server's version.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"

namespace Backend::Gloamkin::Data {

struct AuthResult final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 110;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.AuthResult";
    std::uint16_t MessageType() const override { return Type; }

    std::shared_ptr<Data::PlayerInfo> PlayerInfo;
    std::shared_ptr<Data::PlayerData> PlayerData;
    // Dotted numbers; the session is accepted only when the major number matches ours.
    std::optional<std::string> GameVersion;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &AuthResult::PlayerInfo, "PlayerInfo"),
                          Common::Wire::Field(2, &AuthResult::PlayerData, "PlayerData"),
                          Common::Wire::Field(3, &AuthResult::GameVersion, "GameVersion")};
    }
};

}  // namespace Backend::Gloamkin::Data
