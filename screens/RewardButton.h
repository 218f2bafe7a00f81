#pragma once
// One tier of the season pass screen: its reward's name and tier number, how far the pass has filled
// it, and marks for free, claimed, locked and token rewards; a select button and, when the tier can be
// claimed now, a claim button.
//
// Init draws the tier from the reward and the pass and keeps the two callbacks; the buttons report
// through them while the widget is enabled (taken in OnEnable, dropped in OnDisable). A claimed index the
// season does not have is simply never asked about.
#include <cstdint>
#include <functional>
#include <string>

#include "backend/data/SeasonPassData.h"
#include "backend/data/config/PassReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class RewardButton : public Platform::Component {
public:
    using Callback = std::function<void(int)>;

    std::string TypeName() const override { return "RewardButton"; }

    Platform::Ref<Platform::UI::Text> TitleText, TierText;
    Platform::Ref<Platform::UI::Button> ClaimBtn, SelectBtn;
    Platform::Ref<Platform::UI::Image> TierFillImg, RewardIconImg;
    Platform::Ref<Platform::GameObject> NFTImg, highLightObj, freeTitleObj, checkMarkObj, lockIconObj;

    // Draws the tier; true when it can be claimed now.
    bool Init(int index, const Backend::Gloamkin::Data::Config::PassReward& reward,
              const Backend::Gloamkin::Data::SeasonPassData& data, Callback onSelected, Callback onClaimed);
    void HighLight(bool on);

    // Not claimed, reached, and free or bought with the premium pass.
    static bool Claimable(int index, const Backend::Gloamkin::Data::Config::PassReward& reward,
                          const Backend::Gloamkin::Data::SeasonPassData& data);
    static bool Claimed(int index, const Backend::Gloamkin::Data::SeasonPassData& data);

    int Index() const { return index_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int index_ = 0;
    Callback onSelected_, onClaimed_;
    Platform::Subscriptions subscriptions_;
};
