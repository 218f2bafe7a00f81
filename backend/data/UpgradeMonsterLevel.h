/*
 * Says in message 521 which monster gets the experience, which item pays for it and how many are
 * spent. The resulting level is not part of the request.
 */
#pragma once
// Spends experience items on a monster.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct UpgradeMonsterLevel final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 521;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpgradeMonsterLevel";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> MonsterId;
    // The experience item's definition number.
    std::int32_t ItemId = 0;
    // Starts at 0, like ItemId, so a sender must set both; a message left at its defaults names no
    // monster and spends nothing.
    std::int32_t ItemAmount = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpgradeMonsterLevel::MonsterId, "MonsterId"),
                          Common::Wire::Field(2, &UpgradeMonsterLevel::ItemId, "ItemId"),
                          Common::Wire::Field(3, &UpgradeMonsterLevel::ItemAmount, "ItemAmount")};
    }
};

}  // namespace Backend::Gloamkin::Data
