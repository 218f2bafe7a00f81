#pragma once
// The HUD's treasure-hunt map: a map button shown while the treasure-hunt quest runs, and digging spots
// that follow the quest's variables "dig_loc_0", "dig_loc_1", ... (a spot shows unless its variable is
// false). For now without the map panel and its buttons, which come with the HUD's screen.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "shell/controls/TreasureHuntControl.h"

class TreasureHuntQuest : public Platform::Component, public Harrowlane::Core::Managers::TreasureHuntControl {
public:
    std::string TypeName() const override { return "TreasureHuntQuest"; }

    // The map objects of the digging spots, in index order from 0.
    std::vector<Platform::Ref<Platform::GameObject>> diggingLocations;
    Platform::Ref<Platform::GameObject> mapButton;

    // The treasure-hunt quest got its tracker row: the map button shows and the spots follow it.
    void QuestInit(const Backend::Gloamkin::Data::QuestData& quest);
    void QuestDataUpdated(const Backend::Gloamkin::Data::QuestData& quest) override;
    void OnCompleteQuest() override { Clear(); }
    // The map button goes.
    void Clear();
};
