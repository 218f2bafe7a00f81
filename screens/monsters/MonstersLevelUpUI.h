#pragma once
// The level-up view of the monster screen: the current monster levelled with experience items. The
// player picks a kind of experience item and an amount; the view previews the level reached (at most the
// monster's cap), the stat gains and the experience bar, and the confirm button sends UpgradeMonsterLevel
// under a touch blocker. The reply counts the gains down, one point a step, and the view starts over.
//
// States: idle (the preview editable) -> pending (after confirm: blocker shown, confirm off, the reply
// and error subscribed) -> count-down (after the reply: blocker transparent but still blocking) -> idle
// through Init; pending -> idle through a GameError (logged; the preview stays). A reply for another
// monster than the one shown, or for none, ends the wait without a count-down: the view refills and
// warns. Hidden, the view drops its subscriptions and stops a count-down; shown again it starts idle
// (blocker hidden, black at 0.6) from the store's current values.
//
// The view sends only for the monster it shows, and only while the store holds a monster with its id.
// Items without a definition stay out; a species the configuration lacks shows no gains.
#include <cstdint>
#include <map>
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
#include "platform/tween/TweenComponent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/monsters/LevelUpItemWidget.h"

namespace Harrowlane::Core::UI {

class MonstersLevelUpUI : public Platform::Component {
public:
    std::string TypeName() const override { return "MonstersLevelUpUI"; }

    Platform::Ref<Platform::UI::Text> Title, LevelStat, LevelStatDetailsPanel, Amount;
    std::string ItemTemplate;  // template address of a LevelUpItemWidget
    Platform::Ref<Platform::GameObject> ItemContainer;
    Platform::Ref<Platform::UI::Image> XPCurrentFill, XPProgressFill;
    Platform::Ref<Platform::GameObject> minLevelDot;
    Platform::Ref<Platform::UI::Text> BaseHP, BaseATK, BaseDef, UpgradedHP, UpgradedATK, UpgradedDef;
    Platform::Ref<Platform::UI::Button> MinusButton, PlusButton, ConfirmButton, CancelButton,
        IncreasePotentialButton;
    Platform::Ref<Platform::UI::Text> resourceHint;
    Platform::UI::Color On = Platform::UI::Colors::White, Off = Platform::UI::Colors::White;
    std::vector<Platform::Ref<Platform::UI::Image>> Dots;
    Platform::Ref<Platform::TweenComponent> hpTween, atkTween, defTween;
    Platform::Ref<Platform::UI::Image> touchBlockerImg;
    float animDurationPerStatPoint = 0.1f;
    float maxAnimationDuration = 1.5f;

    // The blocker's colour while a request is pending.
    static constexpr Platform::UI::Color BlockerColor{0.0f, 0.0f, 0.0f, 0.6f};

    std::int32_t CurrentItemId() const { return currentItemId_; }
    std::int32_t CurrentItemAmount() const { return currentItemAmount_; }
    const std::map<std::int32_t, std::int32_t>& ItemsOwned() const { return itemsOwned_; }
    bool IsPending() const { return pending_; }
    bool IsCountingDown() const { return countingDown_; }

    void Init();
    void Reset();
    void Show();
    void SetXpProgress(const Backend::Gloamkin::Data::MonsterData& monster);
    void ChangeAmount(int add);
    void OnItemSelected(LevelUpItemWidget& cell);
    void OnLevelUp();
    void OnCancel();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgradeResult(const std::shared_ptr<Backend::Gloamkin::Data::UpgradeMonsterResult>& result);
    void OnError(const std::shared_ptr<Backend::Common::Data::GameError>& error);
    void EndWait();
    void Idle();
    static Platform::Routine LevelUpAnimation(Platform::Ref<MonstersLevelUpUI> self);

    std::int32_t currentItemId_ = 0;
    std::int32_t currentItemAmount_ = 0;
    std::map<std::int32_t, std::int32_t> itemsOwned_;
    std::optional<std::string> shownMonsterId_;
    bool pending_ = false;
    bool countingDown_ = false;
    Platform::Subscriptions buttons_, request_;
};

}  // namespace Harrowlane::Core::UI
