#pragma once
// The ability menu of the input phase: one AbilityButton per ability of the monster whose turn it is
// (named "Ability0", "Ability1", ... in list order), those it cannot use dimmed. The rest ability hands
// a skip to the controller at once; any other ability is highlighted and waits for a tap on a model,
// whose slot becomes the single target.
//
// States: closed (inactive, the screen's ability button shown), open (active, no highlight, enemy models
// not tappable) and waiting for a target (one button highlighted, the hint shown, enemy models tappable).
// Only a tap while waiting for a target builds an action; a tap in the open state does nothing. Reset
// (from Open, Close and every choice) clears the chosen ability, so no later tap reuses it.
//
// It never sends anything: every action goes to BattleManager::OnAbilityAction. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/AbilityData.h"
#include "backend/data/MonsterData.h"
#include "battle/menus/AbilityButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

class AbilitySelectionUI : public Platform::Component {
public:
    std::string TypeName() const override { return "AbilitySelectionUI"; }

    Platform::Ref<Platform::UI::Button> closeBtn;
    std::string abilityButtonTemplate;  // a template address
    Platform::Ref<Platform::GameObject> abilityBtn;
    Platform::Ref<Platform::GameObject> selectMonsterHint;

    std::int32_t currentSlot = 0;
    std::vector<Platform::Ref<Backend::AbilityButton>> abilityButtons;
    std::string selectedAbilityId;

    void Init();
    void UpdateAbilities(int slot, const std::shared_ptr<Backend::Gloamkin::Data::MonsterData>& data);
    void Open();
    void Close();
    void Reset();
    void AbilitySelected(const std::shared_ptr<Backend::Gloamkin::Data::AbilityData>& ability, int index);
    void OnMonsterSelected(int slot);
    void RefreshUI(int index);

    bool IsWaitingForTarget() const { return waitingForTarget_; }

private:
    Platform::Subscription close_;
    bool waitingForTarget_ = false;
};
