#pragma once
// A counted objective: defeat or catch a species, or collect an item.
#include <cstdint>

namespace Backend::Gloamkin::Data {

struct QuestTaskAmount {
    // Species number or item definition number.
    std::int32_t Id = 0;
    std::int32_t AmountNeed = 0;
    std::int32_t AmountDone = 0;

    friend bool operator==(const QuestTaskAmount&, const QuestTaskAmount&) = default;
};

}  // namespace Backend::Gloamkin::Data
