#pragma once
// Use an item stack on a slot.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ItemAction final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ItemAction";

    // The stack's ItemData::Id, not the item definition number.
    std::optional<std::string> ItemId;
    std::int32_t TargetSlot = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ItemAction::ItemId, "ItemId"),
                          Common::Wire::Field(2, &ItemAction::TargetSlot, "TargetSlot")};
    }
};

}  // namespace Backend::Gloamkin::Data
