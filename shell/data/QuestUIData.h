#pragma once
// The quest tracker's view of one quest: the record it was built from and the texts the tracker shows,
// read once from the quest's story variables.
#include <memory>
#include <string>

#include "backend/data/QuestData.h"

namespace Harrowlane::Core::Data {

struct QuestUIData {
    std::shared_ptr<Backend::Gloamkin::Data::QuestData> data;
    std::string title;        // the variable "title", empty when missing
    std::string description;  // the variable "description", empty when missing
    bool isHidden = false;    // the variable "hideTracking"

    // A quest without a record reads as an empty, visible one.
    explicit QuestUIData(std::shared_ptr<Backend::Gloamkin::Data::QuestData> quest);

    // The quest instance's id ("" without one).
    std::string Id() const;
    std::string StoryId() const;
};

}  // namespace Harrowlane::Core::Data
