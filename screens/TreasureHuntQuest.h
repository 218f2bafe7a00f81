#pragma once
// The HUD's treasure-hunt map: a map button shown while the treasure-hunt quest runs, a map panel it
// opens, and digging spots on the map that follow the quest's variables "dig_loc_0", "dig_loc_1", ...
// (a spot shows unless its variable is false).
//
// The scene sets the references; while the component is enabled, a click on mapButton's Button opens the
// map (the panel shows and the player stops walking) and a click on MapClose closes it (the panel hides
// and the player walks again). Clear (the HUD is cleared, or the quest is finished) hides the button
// and the panel and leaves movement as it is. The quest's completion closes an open map first, as its
// close button does, so the player is not left standing. Any reference may be missing: what it would do
// is skipped.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "shell/controls/TreasureHuntControl.h"

class TreasureHuntQuest : public Platform::Component, public Harrowlane::Core::Managers::TreasureHuntControl {
public:
    std::string TypeName() const override { return "TreasureHuntQuest"; }

    // The map objects of the digging spots, in index order from 0.
    std::vector<Platform::Ref<Platform::GameObject>> diggingLocations;
    Platform::Ref<Platform::GameObject> mapButton;
    Platform::Ref<Platform::GameObject> mapPanel;
    Platform::Ref<Platform::UI::Button> MapClose;

    // The treasure-hunt quest got its tracker row: the map button shows and the spots follow it.
    void QuestInit(const Backend::Gloamkin::Data::QuestData& quest);
    void QuestDataUpdated(const Backend::Gloamkin::Data::QuestData& quest) override;
    // The map closes if it is open (the player walks again), then the button and the panel go.
    void OnCompleteQuest() override;
    // The map button and the map panel go.
    void Clear();

    void OpenMap();
    void CloseMap();
    bool IsMapOpen() const { return mapPanel && mapPanel->ActiveSelf(); }

protected:
    void OnEnable() override;
    void OnDisable() override { subscriptions_.Clear(); }

private:
    Platform::Subscriptions subscriptions_;
};
