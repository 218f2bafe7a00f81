/*
 * Tells the client which room it is in by id alone; unlike ChangeRoom, it carries no position.
 */
#pragma once
// The room that the client has entered.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct EnterRoomResponse final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 220;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.EnterRoomResponse";
    std::uint16_t MessageType() const override { return Type; }

    // Empty until set, so test it before reading the value.
    std::optional<std::string> RoomId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &EnterRoomResponse::RoomId, "RoomId")};
    }
};

}  // namespace Backend::Gloamkin::Data
