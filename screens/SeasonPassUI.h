#pragma once
// The season pass screen, the menu screen of the overlay "SeasonPass": the pass's experience, tier and
// time left, one RewardButton per tier of the season, the chosen tier's detail, and the requests to claim
// one or every claimable reward, buy the premium pass or buy tiers with diamonds.
//
// Lifecycle. Wake: without a game socket the boot scene "splash" replaces everything; otherwise the open
// sound plays and the first frame restarts the "OnEnter" tweens. Enable: drawn from the season manager's
// pass (nothing to draw without one), the diamonds from the store's player; subscribes the store's
// OnSeasonPass (log, redraw, spinner off), OnPlayerData (diamonds) and OnGameError (spinner off), and the
// buttons. Disable: the subscriptions end, the sprite table is released, and the spinner this screen
// showed for a purchase goes (a screen leaving before the answer, at a game end, leaves no spinner up).
//
// Show redraws everything from a pass: every tier widget is drawn again (those of the last redraw are
// reused, extra ones destroyed, missing ones made from the template), the countdown restarts, tier 0
// is selected again and an open buy confirmation closes, because what it offered was worked out from the
// pass it replaced. The confirmation sends exactly what it showed: the premium pass, or tiers up to the
// tier it named. Claims and purchases send once per press and change nothing until the next pass data.
//
// Bad input: no pass, no season configured or a season without rewards draws an empty screen (no
// tiers, no claim-all, no buy button); claimed indices the season lacks are ignored; tier prices are
// multiplied in 64 bits and clamped. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/SeasonPassData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/RewardButton.h"
#include "shell/ui/ScreenBuild.h"
#include "shell/ui/SpriteCache.h"

class SeasonPassUI : public Platform::Component {
public:
    using PassPtr = std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>;

    static constexpr std::string_view SceneName = "SeasonPass";
    // Shown as the premium pass's price when the configuration gives none.
    static constexpr std::int64_t DefaultPremiumDiamonds = 1000;

    std::string TypeName() const override { return "SeasonPassUI"; }

    std::string RewardButtonTemplate;  // template address of one tier widget
    Platform::Ref<Platform::UI::RectTransform> RewardsPanel;
    Platform::Ref<Platform::UI::Button> ClaimAllButton, CloseButton, BuyButton, DiamondsButton,
        RedeemNFTButton;
    Platform::Ref<Platform::UI::Text> BuyText, BuyCostText, XpText, TierText, TimeText, DiamondsText;
    Platform::Ref<Platform::UI::Image> RewardIconImg;
    Platform::Ref<Platform::UI::Text> RewardTitleText, RewardRarityText, RewardDetailsText;
    Platform::Ref<Platform::GameObject> ConfirmBuyPanel;
    Platform::Ref<Platform::UI::Text> ConfirmBuyTitle, ConfirmBuyHint, ConfirmBuyButtonText;
    Platform::Ref<Platform::UI::Button> ConfirmBuy, CloseConfirmBuyButton;
    Platform::Ref<Platform::UI::Image> ConfirmBuyIcon;
    Platform::SpritePtr seasonPassImg, tiersImg;
    Platform::UI::Color GreenColor{0.2f, 0.7f, 0.3f, 1.0f};
    Platform::UI::Color OrangeColor{0.95f, 0.55f, 0.1f, 1.0f};

    void Show(PassPtr data);

    const PassPtr& Data() const { return data_; }
    int SelectedRewardIndex() const { return selectedRewardIndex_; }
    const std::vector<Platform::Ref<RewardButton>>& RewardButtons() const { return rewardButtons_; }
    bool IsClosing() const { return closing_; }

    // What a purchase would buy at the current selection.
    struct Offer {
        bool premium = false;     // the pass itself, else tiers
        std::int32_t toTier = 0;  // tiers: the last position bought
        std::int32_t tiers = 0;
        std::int64_t price = 0;
    };
    Offer CurrentOffer() const;
    // The premium pass's price: the configuration's when above 0, else DefaultPremiumDiamonds.
    static std::int64_t PremiumDiamonds();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSeasonPass(const PassPtr& data);
    void OnSelectReward(int index);
    void OnRewardClicked(int index);
    void OnClaimReward(int index);
    void OnClaimAll();
    void OnBuyClicked();
    void OnConfirmBuy();
    void OnCloseConfirm();
    void OnClose();
    // Draws one tier widget per reward, reusing those of the last redraw; true when one is claimable.
    bool DrawTiers(const std::vector<Backend::Gloamkin::Data::Config::PassReward>& rewards);
    void SetBuyText();
    void ShowDiamonds();
    void HideConfirmation();
    int RewardCount() const;
    static Platform::Routine SeasonPassTimerUpdate(Platform::Ref<SeasonPassUI> self);

    PassPtr data_;
    std::vector<Platform::Ref<RewardButton>> rewardButtons_;
    std::vector<std::int32_t> iconItems_;  // the item each widget's icon was loaded for (0: none)
    int selectedRewardIndex_ = 0;
    // The offer the open confirmation shows; none while it is closed.
    std::optional<Offer> confirming_;
    bool spinnerShown_ = false;
    bool closing_ = false;
    bool noSocket_ = false;
    Platform::RoutineHandle timer_;
    Harrowlane::Core::UI::ScreenBuild::TweenRefs entryTweens_, exitTweens_, detailsTweens_;
    Harrowlane::Core::UI::SpriteCache spriteAssetReferences_;
    Platform::Subscriptions subscriptions_;
};
