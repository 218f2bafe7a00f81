/*
 * Plain record tying a reward id to an item and an amount, filled by the configuration reader
 * through its member table.
 */
#pragma once
// An item granted for a reward id.
#include <cstdint>
#include <tuple>

#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct NftMapping {
    std::int32_t RewardId = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;

    // A field missing from this table is never read from the document.
    static constexpr auto Members() {
        return std::tuple{Json::Member("RewardId", &NftMapping::RewardId),
                          Json::Member("ItemId", &NftMapping::ItemId),
                          Json::Member("Amount", &NftMapping::Amount)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
