/*
 * Names a monster and one of its abilities in message 522. No target level is sent, so each
 * message asks for one more step and a repeated one asks for another.
 */
#pragma once
// Raises one ability of a monster by one level.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct UpgradeAbilityLevel final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 522;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpgradeAbilityLevel";
    std::uint16_t MessageType() const override { return Type; }

    // Both ids are needed to find the ability, yet either can be absent.
    std::optional<std::string> MonsterId;
    std::optional<std::string> AbilityId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpgradeAbilityLevel::MonsterId, "MonsterId"),
                          Common::Wire::Field(2, &UpgradeAbilityLevel::AbilityId, "AbilityId")};
    }
};

}  // namespace Backend::Gloamkin::Data
