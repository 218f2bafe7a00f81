/*
 * Builds the season pass screen's objects in code and hands SeasonPassUI references to the ones it
 * drives. Build makes the canvas, a tap-catching background, the labels, buttons and tier row, and
 * last the confirmation window, so later objects lie over earlier ones. BuildRewardButton makes
 * one tier widget the same way for RewardButton; SeasonPassUI instantiates it by template name
 * once it has a pass. What depends on the pass is filled in later by those two components.
 */
#include "screens/SeasonPassScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/UI.h"
#include "screens/RewardButton.h"
#include "screens/SeasonPassUI.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kTierFace{0.16f, 0.18f, 0.26f, 1.0f};
constexpr Color kHighlight{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Color kFill{0.35f, 0.75f, 0.95f, 1.0f};
constexpr Color kMark{0.25f, 0.8f, 0.35f, 1.0f};
constexpr Color kLock{0.1f, 0.1f, 0.12f, 0.8f};
constexpr Color kToken{0.7f, 0.4f, 0.95f, 1.0f};
// Zero alpha: an icon picture starts out transparent instead of as a white square.
constexpr Color kIconBack{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kScreenBack{0.1f, 0.1f, 0.13f, 1.0f};

// Returns the object rather than the picture because RewardButton switches marks by SetActive; the
// caption is a child, so it comes and goes with its mark.
GameObject& Mark(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 Color color, const char* caption = nullptr) {
    RectTransform& rt = Placed(name, parent, anchor, offset, size);
    Picture(rt, color);
    if (caption)
        Label(Stretched("Label", rt), 26.0f, TextAlignment::Center, caption);
    return rt.GetGameObject();
}

// Child order is drawing order: frame, face, title, icon, marks, bar, claim button. Moving one
// changes what covers what. The marks are left active here, since RewardButton::Init sets each one
// when the tier is drawn.
void BuildRewardButton(GameObject& root) {
    root.SetName("RewardButton");
    RectTransform& cell = RectTransform::Of(root);
    cell.SetSizeDelta(SeasonPassScene::TierSize);
    auto& widget = root.AddComponent<RewardButton>();

    // Behind everything, a frame a little larger than the face.
    RectTransform& highlight = Placed("Highlight", cell, {0.5f, 0.5f}, {0.0f, 0.0f}, {168.0f, 308.0f});
    // At 168 by 308 around a 160 by 300 cell, the frame shows as a rim of 4 units on each side. It
    // stays off until RewardButton::HighLight turns it on.
    Picture(highlight, kHighlight);
    highlight.GetGameObject().SetActive(false);
    widget.highLightObj = &highlight.GetGameObject();

    RectTransform& face = Stretched("Face", cell);
    // The face fills the cell, which makes the whole tier the select button's area.
    TapTarget(face, kTierFace);
    widget.SelectBtn = face.GetGameObject().AddComponent<Button>();

    widget.TitleText =
        Label(Placed("Title", cell, {0.5f, 1.0f}, {0.0f, -8.0f}, {150.0f, 60.0f}), 24.0f, TextAlignment::Top);
    RectTransform& icon = Placed("Icon", cell, {0.5f, 0.5f}, {0.0f, 20.0f}, {110.0f, 110.0f});
    widget.RewardIconImg = Picture(icon, kIconBack);
    widget.NFTImg = &Mark("NFT", cell, {1.0f, 1.0f}, {-6.0f, -70.0f}, {40.0f, 40.0f}, kToken);
    widget.checkMarkObj = &Mark("CheckMark", cell, {0.5f, 0.5f}, {0.0f, 20.0f}, {60.0f, 60.0f}, kMark);
    widget.lockIconObj = &Mark("LockIcon", cell, {0.5f, 0.5f}, {0.0f, 20.0f}, {110.0f, 110.0f}, kLock);
    // Over the lock: a locked free tier still says it is free.
    widget.freeTitleObj =
        &Mark("FreeTitle", cell, {0.0f, 1.0f}, {6.0f, -70.0f}, {70.0f, 34.0f}, kMark, "Free");

    RectTransform& bar = Placed("TierBar", cell, {0.5f, 0.0f}, {0.0f, 74.0f}, {140.0f, 40.0f});
    Picture(bar, kLock);
    // The number is made after the fill so that it stays on top; RewardButton::Init changes its
    // colour to suit the fill behind it.
    widget.TierFillImg = FillBar(Stretched("TierFill", bar), kFill);
    widget.TierText = Label(Stretched("TierNumber", bar), 30.0f, TextAlignment::Center);

    RectTransform& claim = Placed("ClaimBtn", cell, {0.5f, 0.0f}, {0.0f, 10.0f}, {140.0f, 56.0f});
    widget.ClaimBtn = PushButton(claim, "Claim");
    // Hidden until Init finds the tier claimable; RewardButton still subscribes to it through the
    // reference.
    claim.GetGameObject().SetActive(false);
}

// Fades the whole detail view in from clear to opaque. Alpha travels in the x of the vec4 the
// tween works on. SeasonPassUI finds the tween by its id and restarts it at each selection, so the
// id here and the one in SeasonPassUI::Awake must match.
TweenComponent& DetailsTween(RectTransform& rt) {
    auto& group = rt.GetGameObject().AddComponent<CanvasGroup>();
    auto& tween = rt.GetGameObject().AddComponent<TweenComponent>();
    tween.id = "OnDetailsEnter";
    tween.target = TweenTarget::Of(
        TweenTarget::Kind::Alpha, group, [g = &group] { return glm::vec4(g->alpha, 0, 0, 0); },
        [g = &group](glm::vec4 v) { g->alpha = v.x; });
    tween.startValue = glm::vec4(0.0f);
    tween.endValue = glm::vec4(1.0f, 0, 0, 0);
    tween.duration = 0.2f;
    return tween;
}

}  // namespace

void SeasonPassScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("SeasonPassCanvas", SortingOrder);
    // The whole screen takes the taps, so nothing of the world UI below answers while it is open.
    RectTransform& content = Stretched("SeasonPass", canvas);
    TapTarget(content, kScreenBack);
    FadeTweens(content, 0.3f);
    auto& ui = content.GetGameObject().AddComponent<SeasonPassUI>();
    // The same name Register files the template under; DrawTiers makes new tier widgets by it, and
    // none when it is empty.
    ui.RewardButtonTemplate = std::string(RewardButtonTemplate);

    ui.XpText = Label(Placed("XpText", content, {0.0f, 1.0f}, {60.0f, -40.0f}, {280.0f, 60.0f}), 40.0f,
                      TextAlignment::Left);
    ui.TierText = Label(Placed("TierText", content, {0.0f, 1.0f}, {360.0f, -40.0f}, {260.0f, 60.0f}), 40.0f,
                        TextAlignment::Left);
    ui.TimeText = Label(Placed("TimeText", content, {0.0f, 1.0f}, {640.0f, -40.0f}, {420.0f, 60.0f}), 40.0f,
                        TextAlignment::Left);
    RectTransform& diamonds =
        Placed("DiamondsButton", content, {1.0f, 1.0f}, {-560.0f, -30.0f}, {220.0f, 80.0f});
    ui.DiamondsButton = PushButton(diamonds);
    ui.DiamondsText = Label(Stretched("DiamondsText", diamonds), 36.0f, TextAlignment::Center, "0");
    ui.RedeemNFTButton = PushButton(
        Placed("RedeemNFTButton", content, {1.0f, 1.0f}, {-300.0f, -30.0f}, {220.0f, 80.0f}), "Tokens");
    ui.CloseButton =
        PushButton(Placed("CloseButton", content, {1.0f, 1.0f}, {-40.0f, -30.0f}, {220.0f, 80.0f}), "Close");

    RectTransform& rewards = Placed("RewardsPanel", content, {0.5f, 0.5f}, {0.0f, 120.0f}, {1800.0f, 320.0f});
    auto& row = rewards.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // Ten tiers take 10 * 160 + 9 * 12 = 1708 of the panel's 1800 units. The gap also leaves room
    // for the highlight frame's 4 units on each side.
    row.spacing = 12.0f;
    row.childAlignment = TextAlignment::Left;
    ui.RewardsPanel = rewards;

    RectTransform& details = Placed("Details", content, {0.0f, 0.0f}, {60.0f, 40.0f}, {1000.0f, 340.0f});
    Picture(details, kTierFace);
    DetailsTween(details);
    ui.RewardIconImg =
        Picture(Placed("RewardIconImg", details, {0.0f, 0.5f}, {20.0f, 0.0f}, {220.0f, 220.0f}), kIconBack);
    ui.RewardTitleText =
        Label(Placed("RewardTitleText", details, {0.0f, 1.0f}, {270.0f, -20.0f}, {700.0f, 60.0f}), 40.0f,
              TextAlignment::Left);
    ui.RewardRarityText =
        Label(Placed("RewardRarityText", details, {0.0f, 1.0f}, {270.0f, -90.0f}, {700.0f, 50.0f}), 32.0f,
              TextAlignment::Left);
    ui.RewardDetailsText =
        Label(Placed("RewardDetailsText", details, {0.0f, 1.0f}, {270.0f, -150.0f}, {700.0f, 170.0f}), 28.0f,
              TextAlignment::TopLeft);

    RectTransform& claimAll =
        Placed("ClaimAllButton", content, {1.0f, 0.0f}, {-60.0f, 230.0f}, {520.0f, 100.0f});
    ui.ClaimAllButton = PushButton(claimAll, "Claim All");
    // Shown by SeasonPassUI::Show when a tier can be claimed.
    claimAll.GetGameObject().SetActive(false);
    RectTransform& buy = Placed("BuyButton", content, {1.0f, 0.0f}, {-60.0f, 60.0f}, {520.0f, 140.0f});
    ui.BuyButton = PushButton(buy);
    ui.BuyText = Label(Placed("BuyText", buy, {0.5f, 1.0f}, {0.0f, -10.0f}, {500.0f, 70.0f}), 34.0f,
                       TextAlignment::Center, "Buy Season Pass:");
    // Shown once a pass with tiers is drawn.
    buy.GetGameObject().SetActive(false);
    ui.BuyCostText = Label(Placed("BuyCostText", buy, {0.5f, 0.0f}, {0.0f, 10.0f}, {500.0f, 56.0f}), 36.0f,
                           TextAlignment::Center);

    // The parts are placed in window, while panel is what gets hidden and shown as
    // ConfirmBuyPanel. Made last in content, it comes over the rest of the screen.
    auto [panel, window] = ModalPanel("ConfirmBuyPanel", content, {900.0f, 620.0f});
    ui.ConfirmBuyTitle =
        Label(Placed("ConfirmBuyTitle", window, {0.5f, 1.0f}, {0.0f, -30.0f}, {840.0f, 70.0f}), 48.0f,
              TextAlignment::Top);
    ui.ConfirmBuyIcon =
        Picture(Placed("ConfirmBuyIcon", window, {0.5f, 1.0f}, {0.0f, -120.0f}, {160.0f, 160.0f}), kIconBack);
    ui.ConfirmBuyHint =
        Label(Placed("ConfirmBuyHint", window, {0.5f, 0.5f}, {0.0f, -40.0f}, {820.0f, 140.0f}), 32.0f,
              TextAlignment::Center);
    RectTransform& confirm = Placed("ConfirmBuy", window, {0.5f, 0.0f}, {-200.0f, 40.0f}, {340.0f, 100.0f});
    // No fixed caption: OnBuyClicked writes the price into the label over it.
    ui.ConfirmBuy = PushButton(confirm);
    ui.ConfirmBuyButtonText = Label(Stretched("ConfirmBuyButtonText", confirm), 40.0f, TextAlignment::Center);
    ui.CloseConfirmBuyButton = PushButton(
        Placed("CloseConfirmBuyButton", window, {0.5f, 0.0f}, {200.0f, 40.0f}, {340.0f, 100.0f}), "Cancel");
    panel.GetGameObject().SetActive(false);
    ui.ConfirmBuyPanel = &panel.GetGameObject();
}

void SeasonPassScene::Register() {
    // The names are string views, so they are copied into strings for the call. The template is
    // registered along with the scene, as the screen can make no tiers without it.
    Platform::SceneManager::Register(std::string(Name), &Build, true);
    Platform::Templates::Register(std::string(RewardButtonTemplate), &BuildRewardButton);
}
