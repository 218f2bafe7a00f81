/*
 * Sends the full item list as message 603. It has the same layout as UpdateItems, so only the type
 * number tells a full list from a partial one.
 */
#pragma once
// Every stack of the player.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/ItemData.h"

namespace Backend::Gloamkin::Data {

struct UpdateAllItems final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 603;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpdateAllItems";
    std::uint16_t MessageType() const override { return Type; }

    // Being the full list, an empty one means the player has no stacks.
    std::vector<std::shared_ptr<Data::ItemData>> Items;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpdateAllItems::Items, "Items")};
    }
};

}  // namespace Backend::Gloamkin::Data
