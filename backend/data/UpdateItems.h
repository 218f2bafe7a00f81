/*
 * Sends part of the item list as message 602, to be merged into what the receiver already holds.
 */
#pragma once
// Stacks that changed or were added.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/ItemData.h"

namespace Backend::Gloamkin::Data {

struct UpdateItems final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 602;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpdateItems";
    std::uint16_t MessageType() const override { return Type; }

    // A stack that is not listed has not changed, so its absence must not be read as a removal.
    std::vector<std::shared_ptr<Data::ItemData>> Items;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpdateItems::Items, "Items")};
    }
};

}  // namespace Backend::Gloamkin::Data
