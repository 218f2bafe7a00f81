#pragma once
// A player left the battle. It names a player but is not a player message.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct PlayerLeftBattle final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 911;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.PlayerLeftBattle";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t PlayerId = 0;
    // The player forfeited the battle.
    bool HasCanceled = false;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &PlayerLeftBattle::PlayerId, "PlayerId"),
                          Common::Wire::Field(2, &PlayerLeftBattle::HasCanceled, "HasCanceled")};
    }
};

}  // namespace Backend::Gloamkin::Data
