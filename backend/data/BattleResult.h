/*
 * Carries the winning team as a message of its own, with the same number code as the battle
 * snapshot. A default record holds 0, which by that code means nobody has won.
 */
#pragma once
// The end of a battle.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct BattleResult final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 908;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BattleResult";
    std::uint16_t MessageType() const override { return Type; }

    // As BattleData::WinnerTeam.
    std::int32_t WinnerTeam = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BattleResult::WinnerTeam, "WinnerTeam")};
    }
};

}  // namespace Backend::Gloamkin::Data
