#pragma once
// The potential view of the monster screen: raising the current monster's rank by one. It shows the
// coins and materials the next rank costs against what the player owns (short ones in red), a hint naming
// what is missing (or "Maximum potential reached" at the top rank), the rank as dots, the current HP, ATK
// and DEF with the gains of the next rank, and a button that sends UpgradeMonsterRank.
//
// The view fills itself each time it is shown. A press sends for the monster the view shows, only while
// the store holds it; while that request is pending further presses are ignored. The reply closes the
// view, refills the detail page and shows the "Success" alert; a reply for another monster, or for none,
// ends the wait with a warning and a refill and no alert; a GameError only logs. Hidden, the view drops
// what it waits for.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI {

class MonstersLevelUpConfirmUI : public Platform::Component {
public:
    std::string TypeName() const override { return "MonstersLevelUpConfirmUI"; }

    Platform::Ref<Platform::UI::Text> Title, LevelStat;
    std::string ItemTemplate;  // template address of a LevelUpItemWidget
    Platform::Ref<Platform::GameObject> ItemContainer;
    Platform::Ref<Platform::UI::Button> LevelUpButton;
    Platform::Ref<Platform::UI::Text> BaseHP, BaseATK, BaseDef, UpgradedHP, UpgradedATK, UpgradedDef;
    Platform::Ref<Platform::UI::Text> ResourceHint;
    Platform::UI::Color On = Platform::UI::Colors::White, Off = Platform::UI::Colors::White;
    std::vector<Platform::Ref<Platform::UI::Image>> Dots;

    bool IsPending() const { return pending_; }

    void Fill();
    void OnLevelUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpgradeResult(const std::shared_ptr<Backend::Gloamkin::Data::UpgradeMonsterResult>& result);
    void OnError(const std::shared_ptr<Backend::Common::Data::GameError>& error);

    std::optional<std::string> shownMonsterId_;
    bool pending_ = false;
    Platform::Subscriptions buttons_, request_;
};

}  // namespace Harrowlane::Core::UI
