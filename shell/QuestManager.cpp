/*
 * Keeps the last full list and the last single update side by side: an update is not merged into
 * the list, and a new list leaves the last update alone.
 */
#include "shell/QuestManager.h"

#include <string>

#include "platform/engine/Log.h"

namespace Harrowlane::Core::Managers {

void QuestManager::OnPlayerQuestsData(const QuestList& quests) {
    Platform::Log::Info("OnPlayerStateUpdate quest manager {}", quests.size());
    // Copies the pointers, so the quest records stay shared with the sender.
    receivedQuests_ = quests;
}

void QuestManager::OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& questData) {
    if (!questData) {
        Platform::Log::Warning("OnQuestUpdate without a quest");
        return;
    }
    Platform::Log::Warning("OnQuestUpdate {}", Platform::Log::OneLine(questData->StoryId.value_or("")));
    lastUpdate_ = questData;
}

void QuestManager::Init(bool clear) {
    if (!clear)
        return;
    receivedQuests_.clear();
    lastUpdate_.reset();
}

}  // namespace Harrowlane::Core::Managers
