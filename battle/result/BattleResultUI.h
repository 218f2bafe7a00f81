#pragma once
// The result screen: the player's fighter's monsters as they stand at the end, the first two as panels
// with their species' ability tiles, every further one as a plain panel, and the result text in a label.
// Close plays "OnExitResult", waits the transition and leaves the battle.
//
// Init fills the screen anew each time (the panels and tiles of an earlier call are replaced, the close
// handler is not added twice); leaving happens once, whatever the clicks. Main thread only.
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
#include "platform/ui/Text.h"

class BattleResultUI : public Platform::Component {
public:
    using MonsterPtr = std::shared_ptr<Backend::Gloamkin::Data::MonsterData>;
    std::string TypeName() const override { return "BattleResultUI"; }

    Platform::Ref<Platform::UI::Button> closeBtn;
    Platform::Ref<MonsterMinPanelUI> teamMonster0, teamMonster1;
    Platform::Ref<Platform::GameObject> abilityContainer0, abilityContainer1, squadContainer;
    std::string abilityUIMTemplate, squadMonsterTemplate;  // template addresses
    Platform::Ref<Platform::UI::Text> resultLabel;

    std::vector<MonsterPtr> monsters;

    void Init(std::vector<MonsterPtr> monstersData, const std::string& resultText);
    void CloseResult();
    bool IsLeaving() const { return leaving_; }

protected:
    void Awake() override;

private:
    void Fill(MonsterMinPanelUI* panel, Platform::GameObject* container, const MonsterPtr& monster);
    static Platform::Routine CloseResultCR(Platform::Ref<BattleResultUI> self);

    std::vector<Platform::Ref<Platform::TweenComponent>> entryTweens_, exitTweens_;
    Platform::Subscription close_;
    bool leaving_ = false;
};
