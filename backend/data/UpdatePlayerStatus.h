/*
 * Pairs a player's number with the new status in message 250, so a change of status needs no
 * resend of the player's other data.
 */
#pragma once
// A player's status changed (for example, entered a battle).
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

struct UpdatePlayerStatus final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 250;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpdatePlayerStatus";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t Id = 0;
    // None is also the starting value, so a message whose status was not set looks the same as one
    // that reports None.
    Common::Data::PlayerStatus Status = Common::Data::PlayerStatus::None;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpdatePlayerStatus::Id, "Id"),
                          Common::Wire::Field(2, &UpdatePlayerStatus::Status, "Status")};
    }
};

}  // namespace Backend::Gloamkin::Data
