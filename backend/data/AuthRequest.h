#pragma once
// Sent once right after the socket has opened: the session ticket and the two-factor code typed at login.
// Both are secrets: never log them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct AuthRequest final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 100;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.AuthRequest";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> Token;
    std::optional<std::string> Tfa;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &AuthRequest::Token, "Token"),
                          Common::Wire::Field(2, &AuthRequest::Tfa, "Tfa")};
    }
};

}  // namespace Backend::Gloamkin::Data
