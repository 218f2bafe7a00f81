#pragma once
// One objective of a quest, derived on the client from the story variables (never encoded): its kind and
// exactly one of the three parts.
#include <optional>

#include "backend/data/QuestTaskAmount.h"
#include "backend/data/QuestTaskFind.h"
#include "backend/data/QuestTaskVisit.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

struct QuestTask {
    QuestTaskType Type = QuestTaskType::None;
    // Hunt, Catch and Collect.
    std::optional<QuestTaskAmount> Amount;
    std::optional<QuestTaskFind> Find;
    std::optional<QuestTaskVisit> Visit;

    friend bool operator==(const QuestTask&, const QuestTask&) = default;
};

}  // namespace Backend::Gloamkin::Data
