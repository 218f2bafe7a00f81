#pragma once
// A non-player character: where it stands by default.
#include <optional>
#include <string>
#include <tuple>

#include "backend/common/Vec3.h"
#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct NpcConf {
    std::optional<std::string> Id;
    // The room it stands in.
    std::optional<std::string> Level;
    std::optional<std::string> Name;
    Common::Data::Vec3 Pos;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Id", &NpcConf::Id), Json::Member("Level", &NpcConf::Level),
                          Json::Member("Name", &NpcConf::Name), Json::Member("Pos", &NpcConf::Pos)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
