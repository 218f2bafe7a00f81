#pragma once
// The ability upgrade view of the monster screen: one card per attack ability of the monster shown (the
// cards are fixed in the scene; surplus cards hide), the selected ability's level and damage multiplier
// now and next, the materials its next level costs against what the player owns, and a level-up button
// that sends UpgradeAbilityLevel. At the cap of the monster's rank the button is off and the hint names
// the rank needed. A monster without attack abilities shows an empty view with the button off; without a
// cap entry for its species and rank, or for the ability's type, the button is off, the hint hidden and
// one warning logged.
//
// Opening it selects the first attack ability. A press sends for the monster the view shows, only while
// the store holds it; while that request is pending further presses are ignored. The reply closes the
// view, refills the detail page and shows the "Success" alert; a reply for another monster, or for none,
// ends the wait with a warning and a refill and no alert; a GameError only logs. Hidden, the view drops
// what it waits for.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/data/MonsterData.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/monsters/AbilityWidget.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

class MonstersAbilitiesUI : public Platform::Component {
public:
    std::string TypeName() const override { return "MonstersAbilitiesUI"; }

    Platform::Ref<Platform::UI::Text> Title, Level, LevelNext, Damage, DamageNext, CapHintText;
    Platform::Ref<Platform::GameObject> CapHint;
    std::string ItemTemplate;  // template address of a LevelUpItemWidget
    Platform::Ref<Platform::GameObject> ItemContainer;
    Platform::Ref<Platform::UI::Button> LevelUpButton;
    std::vector<Platform::Ref<AbilityWidget>> Abilities;

    const std::string& SelectedAbilityId() const { return selectedAbilityId_; }
    bool IsPending() const { return pending_; }

    void Show();
    void OnAbilitySelected(const std::string& abilityId);
    void OnLevelUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgradeResult(const std::shared_ptr<Backend::Gloamkin::Data::UpgradeMonsterResult>& result);
    void OnError(const std::shared_ptr<Backend::Common::Data::GameError>& error);
    void Refill();
    static Platform::Routine PlayAbilitySelectionAnim(Platform::Ref<MonstersAbilitiesUI> self);

    std::shared_ptr<Backend::Gloamkin::Data::MonsterData> currentMonster_;
    std::string selectedAbilityId_;
    std::vector<Platform::Ref<Platform::TweenComponent>> abilityTweens_;
    ScreenBuild::TweenRefs abilityDetailsTweens_;
    bool pending_ = false;
    Platform::Subscriptions buttons_, request_;
};

}  // namespace Harrowlane::Core::UI
