#pragma once
// The remote overlay scene "SeasonPass": the season pass screen (SeasonPassUI) on a canvas above the
// world UI, and the template of one tier widget (RewardButton). Remote: it loads only when the content
// catalog lists it as a scene.
//
// Layout, at a reference resolution of 1920 x 1080:
//   top       XpText, TierText, TimeText; DiamondsText with DiamondsButton, RedeemNFTButton, CloseButton
//   middle    RewardsPanel: the tier widgets (Tier0, Tier1, ...) in a row of 160 x 300 cells
//   bottom    the detail view (RewardIconImg, RewardTitleText, RewardRarityText, RewardDetailsText) on
//             the left; ClaimAllButton and BuyButton (BuyText, BuyCostText) on the right
//   modal     ConfirmBuyPanel: ConfirmBuyTitle, ConfirmBuyIcon, ConfirmBuyHint, ConfirmBuy (its caption
//             ConfirmBuyButtonText) and CloseConfirmBuyButton, hidden at first
// A tier widget: its face takes the select tap (SelectBtn); TitleText, RewardIconImg, NFTImg, the
// FreeTitle, CheckMark and LockIcon marks, the fill bar TierFillImg with TierText over it, ClaimBtn, and
// the Highlight frame behind it all.
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/Scene.h"

struct SeasonPassScene {
    static constexpr std::string_view Name = "SeasonPass";
    // Above the world UI, below the notification overlay.
    static constexpr int SortingOrder = 20;
    static constexpr std::string_view RewardButtonTemplate = "UI/SeasonPass/RewardButton";
    static constexpr glm::vec2 TierSize{160.0f, 300.0f};

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a remote scene, and the tier template (again, if already registered).
    static void Register();
};
