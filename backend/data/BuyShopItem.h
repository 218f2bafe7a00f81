/*
 * Asks for a purchase by naming the shop, the item in it and the number of units. The record
 * checks nothing itself, so an unset shop or an Amount of 0 or less can be stored.
 */
#pragma once
// Buys units of one offer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct BuyShopItem final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1111;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BuyShopItem";
    std::uint16_t MessageType() const override { return Type; }

    // Unset until assigned, which differs from an empty id.
    std::optional<std::string> ShopId;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BuyShopItem::ShopId, "ShopId"),
                          Common::Wire::Field(2, &BuyShopItem::ItemId, "ItemId"),
                          Common::Wire::Field(3, &BuyShopItem::Amount, "Amount")};
    }
};

}  // namespace Backend::Gloamkin::Data
