#pragma once
// An item was used in battle.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ItemResult final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ItemResult";

    // Despite its name: the item definition number (ItemConf::Id) of the item used.
    std::int32_t ItemType = 0;
    std::int32_t TargetSlot = 0;
    std::int32_t Value = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ItemResult::ItemType, "ItemType"),
                          Common::Wire::Field(2, &ItemResult::TargetSlot, "TargetSlot"),
                          Common::Wire::Field(3, &ItemResult::Value, "Value")};
    }
};

}  // namespace Backend::Gloamkin::Data
