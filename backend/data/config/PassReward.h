#pragma once
// The reward of one season-pass tier.
#include <cstdint>
#include <tuple>

#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct PassReward {
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;
    // Only the premium pass can claim it.
    bool IsPremium = false;

    static constexpr auto Members() {
        return std::tuple{Json::Member("ItemId", &PassReward::ItemId),
                          Json::Member("Amount", &PassReward::Amount),
                          Json::Member("IsPremium", &PassReward::IsPremium)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
