#pragma once
// What the quest manager asks of the HUD's treasure-hunt map: the digging spots follow the treasure-hunt
// quest while it runs, and the map goes when the quest is finished. The map is part of the HUD, above
// the shell; the manager reaches it through HUDUIControl::TreasureHunt().
#include "backend/data/QuestData.h"

namespace Harrowlane::Core::Managers {

class TreasureHuntControl {
public:
    virtual ~TreasureHuntControl() = default;

    // The treasure-hunt quest changed and is not finished: the spots follow its variables.
    virtual void QuestDataUpdated(const Backend::Gloamkin::Data::QuestData& quest) = 0;
    // The treasure-hunt quest is finished: the map button and panel go.
    virtual void OnCompleteQuest() = 0;

protected:
    TreasureHuntControl() = default;
    TreasureHuntControl(const TreasureHuntControl&) = default;
    TreasureHuntControl& operator=(const TreasureHuntControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
