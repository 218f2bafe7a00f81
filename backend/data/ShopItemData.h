#pragma once
// One offer of a shop.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/config/ConfigCache.h"

namespace Backend::Gloamkin::Data::Config {
struct ItemConf;
}  // namespace Backend::Gloamkin::Data::Config

namespace Backend::Gloamkin::Data {

struct ShopItemData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1101;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ShopItemData";
    std::uint16_t MessageType() const override { return Type; }

    // The item definition number (ItemConf::Id).
    std::int32_t ItemId = 0;
    // Price of one unit.
    std::int32_t Price = 0;

    // The item definition, resolved on first use and kept; null when no definition has this number.
    std::shared_ptr<const Data::Config::ItemConf> Config() const;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ShopItemData::ItemId, "ItemId"),
                          Common::Wire::Field(2, &ShopItemData::Price, "Price")};
    }

private:
    Config::ConfigCache<Config::ItemConf> config_;
};

}  // namespace Backend::Gloamkin::Data
