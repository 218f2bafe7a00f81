#pragma once
// An objective to visit a character.
#include <string>

namespace Backend::Gloamkin::Data {

struct QuestTaskVisit {
    std::string NpcId;

    friend bool operator==(const QuestTaskVisit&, const QuestTaskVisit&) = default;
};

}  // namespace Backend::Gloamkin::Data
