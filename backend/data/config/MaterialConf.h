#pragma once
// One material of an upgrade: how many of which item.
#include <cstdint>
#include <tuple>

#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct MaterialConf {
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;

    static constexpr auto Members() {
        return std::tuple{Json::Member("ItemId", &MaterialConf::ItemId),
                          Json::Member("Amount", &MaterialConf::Amount)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
