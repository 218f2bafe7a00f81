#pragma once
// A quest definition with the JSON text of its default story variables.
#include <optional>
#include <string>
#include <tuple>

#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct QuestConf {
    std::optional<std::string> Id;
    std::optional<std::string> StoryVars;

    static constexpr auto Members() {
        return std::tuple{Json::Member("Id", &QuestConf::Id),
                          Json::Member("StoryVars", &QuestConf::StoryVars)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
