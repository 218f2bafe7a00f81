#pragma once
// A notification the game server may push at any time, shown to the player as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Common::Data {

struct GameNote final : IMessage {
    static constexpr std::uint16_t Type = 401;
    static constexpr std::string_view FullName = "Backend.Common.Data.GameNote";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> Text = std::string("notification");

    GameNote() = default;
    explicit GameNote(std::string text) : Text(std::move(text)) {}

    static constexpr auto Fields() { return std::tuple{Wire::Field(1, &GameNote::Text, "Text")}; }
};

}  // namespace Backend::Common::Data
