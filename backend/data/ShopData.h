/*
 * Delivers a shop's id and its list of offers together as message 1100, each offer being a
 * ShopItemData with its own item number and price.
 */
#pragma once
// The contents of one shop, the offers in the order shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/ShopItemData.h"

namespace Backend::Gloamkin::Data {

struct ShopData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1100;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ShopData";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> ShopId;
    // The order carries meaning, so sorting or removing entries changes what the player sees. The
    // entries are pointers and can be null.
    std::vector<std::shared_ptr<Data::ShopItemData>> Items;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ShopData::ShopId, "ShopId"),
                          Common::Wire::Field(2, &ShopData::Items, "Items")};
    }
};

}  // namespace Backend::Gloamkin::Data
