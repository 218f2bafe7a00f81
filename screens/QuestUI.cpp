#include "screens/QuestUI.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "screens/HUDUI.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/managers/QuestManager.h"

using Harrowlane::Core::Data::QuestUIData;

void QuestUI::AddQuestUIs(const std::vector<QuestUIData>& quests) {
    rows_.clear();
    for (const auto& quest : quests)
        AddQuestUI(quest);
}

void QuestUI::AddQuestUI(const QuestUIData& quest) {
    if (!quest.data)
        return;
    const auto type = quest.data->Type();
    if (type == Backend::Gloamkin::Data::QuestType::None ||
        type == Backend::Gloamkin::Data::QuestType::Global)
        return;
    const std::string storyId = quest.StoryId();
    Platform::Log::Warning("AddQuestUI {}", Platform::Log::OneLine(storyId));
    rows_.push_back({quest.Id(), storyId, quest.title});
    if (storyId == Harrowlane::Core::Managers::QuestManager::TreasureHuntStoryId)
        if (auto* hud = Platform::FindObjectOfType<HUDUI>())
            if (TreasureHuntQuest* map = hud->treasureHunt.Get())
                map->QuestInit(*quest.data);
}

void QuestUI::UpdateQuestUI(const QuestUIData& quest) {
    auto row = std::ranges::find_if(rows_, [&](const Row& r) { return r.id == quest.Id(); });
    if (row == rows_.end()) {
        Platform::Log::Warning("Failed to update quest ui");
        return;
    }
    row->title = quest.title;
}

void QuestUI::RemoveQuestUI(const QuestUIData& quest) {
    if (std::erase_if(rows_, [&](const Row& r) { return r.id == quest.Id(); }) == 0)
        Platform::Log::Warning("Failed to remove quest ui, does not exist");
}
