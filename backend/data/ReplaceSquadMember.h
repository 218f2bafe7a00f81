/*
 * Names two monsters by text id in message 511, one to come in and one to go out, and pairs each
 * with its wire number in Fields().
 */
#pragma once
// Swaps a monster of the squad for one outside it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ReplaceSquadMember final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 511;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ReplaceSquadMember";
    std::uint16_t MessageType() const override { return Type; }

    // Either id can be absent, which differs from an empty text, so check it before use.
    std::optional<std::string> SwapInId;
    std::optional<std::string> SwapOutId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ReplaceSquadMember::SwapInId, "SwapInId"),
                          Common::Wire::Field(2, &ReplaceSquadMember::SwapOutId, "SwapOutId")};
    }
};

}  // namespace Backend::Gloamkin::Data
