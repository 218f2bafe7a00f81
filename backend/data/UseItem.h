#pragma once
// Use a stack on a monster. The client never sends it: battle items go through BaseAction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct UseItem final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 601;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UseItem";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> ItemId;
    std::optional<std::string> MonsterId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UseItem::ItemId, "ItemId"),
                          Common::Wire::Field(2, &UseItem::MonsterId, "MonsterId")};
    }
};

}  // namespace Backend::Gloamkin::Data
