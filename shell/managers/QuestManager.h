#pragma once
// Keeps the quests the HUD's tracker shows, in the order they were added, and hands the treasure-hunt
// quest's changes to the HUD's map. The data store hands it the full quest list of every player-state
// push and every single quest update before it raises its own events, so the tracker is never behind
// the store. The list outlives the "ingame" overlay: the tracker is rebuilt from it whenever the world
// UI stands again (after a room change or a battle).
//
// A quest is tracked while it is neither hidden ("hideTracking") nor finished. An update replaces the
// listed entry, so a rebuild shows the latest texts; an update that hides a listed quest leaves its entry
// and row as they were; an update for an unlisted quest that is already finished still adds it (its next,
// finished, update removes it).
//
// A manager asset held by the game manager. Main thread only.
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "backend/data/QuestData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shell/controls/QuestUIControl.h"
#include "shell/data/QuestUIData.h"

namespace Harrowlane::Core::Managers {

class QuestManager {
public:
    using QuestList = std::vector<std::shared_ptr<Backend::Gloamkin::Data::QuestData>>;

    // The story id of the quest the HUD's treasure-hunt map follows.
    static constexpr const char* TreasureHuntStoryId = "quest_treasure_hunt";

    QuestManager() = default;
    virtual ~QuestManager() = default;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // The world UI stands (or a game starts). With forceInit (a new game), the list is rebuilt from the
    // data store's quests, so a list that arrived while the game was starting is kept; otherwise the kept
    // list stays. Then the tracker, when there is one, rebuilds every row from the list.
    virtual void Init(bool forceInit);
    // The world UI is cleared; the kept list stays for the next Init(false).
    virtual void Clear();
    void Enable(bool enable) { isEnabled = enable; }
    void ShowPendingQuestEvents() {}

    // The full quest list of a player-state push (the store's own list, possibly empty).
    virtual void OnPlayerQuestsData(const QuestList& quests);
    // One changed quest.
    virtual void OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& questData);

    // The loaded tracker, or none.
    QuestUIControl* QuestUI() const;

    // The tracked quests, in the order they were added.
    const std::vector<Data::QuestUIData>& Quests() const { return quests; }
    // The quest finished last and the quest added last by an update.
    std::optional<Data::QuestUIData> completedQuest;
    std::optional<Data::QuestUIData> newQuest;
    bool IsEnabled() const { return isEnabled; }

private:
    void Rebuild(const QuestList& quests);

    std::vector<Data::QuestUIData> quests;
    bool isEnabled = false;
    mutable Platform::Ref<Platform::Component> questUI;
};

}  // namespace Harrowlane::Core::Managers
