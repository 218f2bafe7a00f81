#pragma once
// A failure notice the game server may push at any time (the answer to a request it refused).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Common::Data {

struct GameError final : IMessage {
    static constexpr std::uint16_t Type = 400;
    static constexpr std::string_view FullName = "Backend.Common.Data.GameError";
    std::uint16_t MessageType() const override { return Type; }

    // A body without the text therefore reads "unknown".
    std::optional<std::string> ErrorMessage = std::string("unknown");

    GameError() = default;
    explicit GameError(std::string errorMessage) : ErrorMessage(std::move(errorMessage)) {}

    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &GameError::ErrorMessage, "ErrorMessage")};
    }
};

}  // namespace Backend::Common::Data
