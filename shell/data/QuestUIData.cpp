/*
 * Copies a quest's texts and hidden flag once, at construction. Later changes to the record do not
 * reach them, while the ids are read from the record at each call.
 */
#include "shell/data/QuestUIData.h"

#include <utility>

namespace Harrowlane::Core::Data {

QuestUIData::QuestUIData(std::shared_ptr<Backend::Gloamkin::Data::QuestData> quest) : data(std::move(quest)) {
    if (!data)
        return;
    title = data->GetVarString("title", "");
    description = data->GetVarString("description", "");
    isHidden = data->GetVar("hideTracking", false);
}

std::string QuestUIData::Id() const {
    return data && data->Id ? *data->Id : std::string();
}

std::string QuestUIData::StoryId() const {
    return data && data->StoryId ? *data->StoryId : std::string();
}

}  // namespace Harrowlane::Core::Data
