#pragma once
// The game's quest and season-pass bookkeeping, as the data store sees it. The store hands each full
// quest list and each changed quest or pass to the installed listener before it raises its own events,
// so whatever the listener keeps is never behind the store's subscribers.
//
// The game manager installs itself when it wakes, before any message can arrive, and removes itself when
// it goes; with none installed the store only raises its events. One listener per engine.
// Main thread only: the calls come from inside the socket client's receive drain.
#include <memory>
#include <vector>

#include "backend/data/QuestData.h"
#include "backend/data/SeasonPassData.h"

namespace Backend {

class DataStoreListener {
public:
    using QuestList = std::vector<std::shared_ptr<Gloamkin::Data::QuestData>>;

    virtual ~DataStoreListener() = default;

    // The full quest list of a player-state push (the store's own list, possibly empty).
    virtual void OnPlayerQuestsData(const QuestList& quests) = 0;
    // One changed quest.
    virtual void OnQuestUpdate(const std::shared_ptr<Gloamkin::Data::QuestData>& quest) = 0;
    // The pass of a player-state push (none when the push had none) or of a season-pass update.
    virtual void OnSeasonPassData(const std::shared_ptr<Gloamkin::Data::SeasonPassData>& pass) = 0;

    // The current engine's listener, or none. Install replaces any earlier one; Remove removes only the
    // given one, so a listener that goes away late cannot remove its successor.
    static DataStoreListener* Installed();
    static void Install(DataStoreListener& listener);
    static void Remove(const DataStoreListener& listener);

protected:
    DataStoreListener() = default;
    DataStoreListener(const DataStoreListener&) = default;
    DataStoreListener& operator=(const DataStoreListener&) = default;
};

}  // namespace Backend
