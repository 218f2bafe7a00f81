#pragma once
// The player is moved to another room (also raised locally by dialogue events).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Vec3.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ChangeRoom final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 270;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ChangeRoom";
    std::uint16_t MessageType() const override { return Type; }

    // The new room, which is also its scene name.
    std::optional<std::string> RoomId;
    Common::Data::Vec3 Pos;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ChangeRoom::RoomId, "RoomId"),
                          Common::Wire::Field(2, &ChangeRoom::Pos, "Pos")};
    }
};

}  // namespace Backend::Gloamkin::Data
