#pragma once
// The materials of one upgrade step: a rank upgrade of a monster, or the level step of an ability
// (then `Rank` holds the ability level the step starts from).
#include <cstdint>
#include <tuple>
#include <vector>

#include "backend/data/config/Enums.h"
#include "backend/data/config/JsonMember.h"
#include "backend/data/config/MaterialConf.h"

namespace Backend::Gloamkin::Data::Config {

struct UpgradeConf {
    Data::Element Element = Data::Element::None;
    std::int32_t Rank = 0;
    std::vector<MaterialConf> Materials;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Element", &UpgradeConf::Element),
                          Json::Member("Rank", &UpgradeConf::Rank),
                          Json::Member("Materials", &UpgradeConf::Materials)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
