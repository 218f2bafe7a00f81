#pragma once
// An objective to find a character, counted like the others.
#include <cstdint>
#include <string>

namespace Backend::Gloamkin::Data {

struct QuestTaskFind {
    std::string NpcId;
    std::int32_t AmountNeed = 0;
    std::int32_t AmountDone = 0;

    friend bool operator==(const QuestTaskFind&, const QuestTaskFind&) = default;
};

}  // namespace Backend::Gloamkin::Data
