#pragma once
// The swap menu: the monster whose turn it is and its teammate on the field (mini panels with the
// current monster's ability tiles), the reserve monsters as buttons, and the selected one in a detail
// panel with its tiles; Choose hands a swap for the selected reserve monster to the controller.
//
// Reserve buttons: one per reserve monster (entries 2 and on of the fighter's list), made with the first
// state and refilled in place with each later one; a later state with more reserve monsters gets more
// buttons, one with fewer hides the extras. A fainted reserve monster, and the one another slot already
// chose this round, are disabled; opening the menu pre-selects the first enabled one. A fighter with one
// monster shows no teammate panel.
//
// Opening plays "OnEnterSwap"; closing through its buttons plays "OnExitSwap", waits the transition and
// shows the battle screen again. Close deactivates at once. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/MonsterData.h"
#include "battle/menus/MonsterMinPanelUI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/Button.h"

class MonsterSwapUI : public Platform::Component {
public:
    using MonsterPtr = std::shared_ptr<Backend::Gloamkin::Data::MonsterData>;
    std::string TypeName() const override { return "MonsterSwapUI"; }

    Platform::Ref<Platform::UI::Button> closeBtn, chooseBtn;
    Platform::Ref<MonsterMinPanelUI> currentTeamMonster, teamMonster;
    Platform::Ref<Platform::GameObject> currentMonAbilityContainer, squadContainer,
        selectedMonAbilityContainer;
    std::string abilityUIMTemplate, monsterBtnUITemplate, abilityUILTemplate;  // template addresses
    Platform::Ref<MonsterDetailPanelUI> selectedMonsterUI;

    std::vector<MonsterPtr> monsters;
    std::vector<Platform::Ref<MonsterMinBtnUI>> squadMonsterBtns;
    std::int32_t currentSlot = 0;
    std::string selectedMonsterId, choosenMonsterId;

    void Init(std::vector<MonsterPtr> monstersData);
    void UpdateUI(std::vector<MonsterPtr> monstersData);
    void UpdateTeam(int slot, const std::string& monsterID);
    void Open();
    void OnMonsterClicked(const std::string& monsterID);
    void OnMonsterSelected(const std::string& monsterID);
    void OnMonsterChosen();
    void CloseUI();
    void Close();
    void Reset();

protected:
    void Awake() override;

private:
    void UpdateSquad();
    void RefreshSquadUI();
    void FillTiles(Platform::GameObject* container, const std::string& tileTemplate,
                   const MonsterPtr& monster);
    MonsterPtr FindMonster(const std::string& id) const;
    static Platform::Routine CloseUICR(Platform::Ref<MonsterSwapUI> self);

    std::vector<Platform::Ref<Platform::TweenComponent>> entryTweens_, exitTweens_;
    Platform::Subscriptions buttons_;
};
