/*
 * Turns the store's quest records into UI entries, keeps them in one list and mirrors that list to
 * the quest tracker. A full list from the store replaces every entry, while a single update adds,
 * replaces or removes one entry by its Id. The list changes whether or not a tracker is loaded, so
 * a later Init can hand it over. Updates of a listed treasure hunt quest also go to the HUD's map.
 */
#include "shell/managers/QuestManager.h"

#include <algorithm>
#include <string>

#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/controls/TreasureHuntControl.h"

namespace Harrowlane::Core::Managers {

namespace {

// The HUD's map, only while a HUD is loaded.
TreasureHuntControl* TreasureHunt() {
    HUDUIControl* hud = HUDUIControl::Find();
    return hud ? hud->TreasureHunt() : nullptr;
}

}  // namespace

QuestUIControl* QuestManager::QuestUI() const {
    if (auto* cached = dynamic_cast<QuestUIControl*>(questUI.Get()))
        return cached;
    QuestUIControl* found = QuestUIControl::Find();
    questUI = dynamic_cast<Platform::Component*>(found);
    return found;
}

void QuestManager::Init(bool forceInit) {
    if (forceInit) {
        const Backend::DataStore* store = Backend::Server::Store();
        // No store, or a store without quests, rebuilds from an empty list, so a forced Init keeps
        // nothing from before. Without forceInit the present entries are shown as they stand.
        const auto& stored = store ? store->Quests() : nullptr;
        Rebuild(stored ? *stored : QuestList{});
    }
    QuestUIControl* ui = QuestUI();
    auto* component = dynamic_cast<Platform::Component*>(ui);
    Platform::Log::Info("====> QuestUI: {}", component ? Platform::Log::OneLine(component->Name()) : "null");
    if (ui)
        ui->Init(quests);
}

void QuestManager::Clear() {
    // Only the tracker is cleared; the entries stay, ready for Init(false) to show them again.
    if (QuestUIControl* ui = QuestUI())
        ui->Clear();
}

void QuestManager::Rebuild(const QuestList& list) {
    quests.clear();
    for (const auto& quest : list) {
        if (!quest)
            continue;
        Data::QuestUIData v(quest);
        if (!v.isHidden && !quest->IsFinished())
            quests.push_back(std::move(v));
    }
}

void QuestManager::OnPlayerQuestsData(const QuestList& list) {
    Platform::Log::Info("OnPlayerStateUpdate quest manager {}", list.size());
    Rebuild(list);
    if (QuestUIControl* ui = QuestUI())
        ui->AddQuestUIs(quests);
}

// With A and B listed, an update for C appends it and sets newQuest, a finished B is erased and
// becomes completedQuest, and an unfinished B is replaced in place, keeping its position.
void QuestManager::OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& questData) {
    if (!questData) {
        Platform::Log::Warning("OnQuestUpdate without a quest");
        return;
    }
    const std::string storyId = questData->StoryId.value_or("");
    Platform::Log::Warning("OnQuestUpdate {}", Platform::Log::OneLine(storyId));
    Data::QuestUIData v(questData);
    // A hidden quest stops here: list, tracker and map stay as they were.
    if (v.isHidden)
        return;
    const std::string id = v.Id();
    auto listed = std::ranges::find_if(quests, [&](const Data::QuestUIData& q) { return q.Id() == id; });
    QuestUIControl* ui = QuestUI();
    if (listed == quests.end()) {
        quests.push_back(v);
        if (ui)
            ui->AddQuestUI(v);
        // The move comes last because the list and the tracker both take v before it.
        newQuest = std::move(v);
        return;
    }
    const bool treasureHunt = storyId == TreasureHuntStoryId;
    if (questData->IsFinished()) {
        // The erase destroys the listed entry, and the tracker is asked to remove the quest as it
        // was listed, not as updated.
        const Data::QuestUIData old = *listed;
        quests.erase(listed);
        if (ui)
            ui->RemoveQuestUI(old);
        completedQuest = std::move(v);
        if (treasureHunt)
            if (TreasureHuntControl* map = TreasureHunt())
                map->OnCompleteQuest();
        return;
    }
    // The entry takes the update too, so the tracker rebuilt after a room change shows the latest texts.
    *listed = v;
    if (ui)
        ui->UpdateQuestUI(v);
    // Reached only by an unfinished quest that was already listed; the map gets the raw record,
    // not the UI entry.
    if (treasureHunt)
        if (TreasureHuntControl* map = TreasureHunt())
            map->QuestDataUpdated(*questData);
}

}  // namespace Harrowlane::Core::Managers
