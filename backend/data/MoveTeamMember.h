/*
 * Carries one move as a pair of positions, both 0 until set, which Fields() binds to numbers 1 and
 * 2.
 */
#pragma once
// Moves a squad member between positions. Not sent by the client.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct MoveTeamMember final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 510;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.MoveTeamMember";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t FromPos = 0;
    std::int32_t ToPos = 0;

    // Both members share a type, so exchanging the two pointers would still compile but would
    // reverse the direction of the move.
    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &MoveTeamMember::FromPos, "FromPos"),
                          Common::Wire::Field(2, &MoveTeamMember::ToPos, "ToPos")};
    }
};

}  // namespace Backend::Gloamkin::Data
