/*
 * Carries a single number as field 1 and exposes it through the IPlayerMessage interface, so code
 * that holds only that interface can read or replace the player number without knowing the record
 * class. A fresh record starts at 0.
 */
#pragma once
// Joins the started battle; the client sends PlayerId 0.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct JoinBattleRequest final : Common::Data::IPlayerMessage {
    static constexpr std::uint16_t Type = 905;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.JoinBattleRequest";
    std::uint16_t MessageType() const override { return Type; }

    std::int32_t PlayerId = 0;

    std::int32_t GetPlayerId() const override { return PlayerId; }
    void SetPlayerId(std::int32_t id) override { PlayerId = id; }

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &JoinBattleRequest::PlayerId, "PlayerId")};
    }
};

}  // namespace Backend::Gloamkin::Data
