#pragma once
// Keeps the quests the HUD's tracker shows. The data store hands it the full quest list of every
// player-state push and every single quest update before it raises its own events, so the tracker is
// never behind the store.
#include <cstddef>
#include <memory>
#include <vector>

#include "backend/data/QuestData.h"

namespace Harrowlane::Core::Managers {

class QuestManager {
public:
    using QuestList = std::vector<std::shared_ptr<Backend::Gloamkin::Data::QuestData>>;

    QuestManager() = default;
    virtual ~QuestManager() = default;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // The world UI stands. With clear (a new game), the quests handed over before it are dropped, so
    // the tracker fills from the next list or update; otherwise the kept list stays.
    virtual void Init(bool clear);
    // The world UI is cleared; the kept list stays for the next Init(false).
    virtual void Clear() {}

    // The full quest list of a player-state push (the store's own list, possibly empty).
    virtual void OnPlayerQuestsData(const QuestList& quests);
    // One changed quest.
    virtual void OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& questData);

    // The quests of the last full list, as handed over (the same records).
    const QuestList& ReceivedQuests() const { return receivedQuests_; }
    // The quest of the last update, or none before the first.
    const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& LastUpdate() const { return lastUpdate_; }

private:
    QuestList receivedQuests_;
    std::shared_ptr<Backend::Gloamkin::Data::QuestData> lastUpdate_;
};

}  // namespace Harrowlane::Core::Managers
