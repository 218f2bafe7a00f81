/*
 * Asks for a single rank step in message 520 by naming the monster alone; neither the current rank
 * nor the wanted one is sent.
 */
#pragma once
// Raises a monster's rank by one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct UpgradeMonsterRank final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 520;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpgradeMonsterRank";
    std::uint16_t MessageType() const override { return Type; }

    // Can be absent, so check it before looking the monster up.
    std::optional<std::string> MonsterId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpgradeMonsterRank::MonsterId, "MonsterId")};
    }
};

}  // namespace Backend::Gloamkin::Data
