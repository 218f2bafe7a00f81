/*
 * Plain record of an item and its price under a shop id, filled by the configuration reader
 * through its member table.
 */
#pragma once
// One shop offer.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct ShopConf {
    // Stays empty when the document omits it or gives null.
    std::optional<std::string> ShopId;
    std::int32_t ItemId = 0;
    std::int32_t Price = 0;

    static constexpr auto Members() {
        return std::tuple{Json::Member("ShopId", &ShopConf::ShopId),
                          Json::Member("ItemId", &ShopConf::ItemId), Json::Member("Price", &ShopConf::Price)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
