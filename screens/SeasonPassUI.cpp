/*
 * Runs the season pass screen: draws the pass it is given, and sends claims and purchases to the
 * server. Show is the centre; it takes a pass from the game's season manager in OnEnable, or from
 * the data store's event later, redraws the tiers and selects the first one. Presses never edit
 * the pass; they send a request, and the tiers change when an updated pass arrives. A purchase
 * takes two steps: OnBuyClicked stores the offer in confirming_, and OnConfirmBuy sends just that
 * one. The countdown is a coroutine restarted with each pass that has a season.
 */
#include "screens/SeasonPassUI.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "backend/common/GameError.h"
#include "backend/data/BuySeasonPremium.h"
#include "backend/data/BuySeasonTiers.h"
#include "backend/data/ClaimAllSeasonRewards.h"
#include "backend/data/ClaimSeasonReward.h"
#include "backend/data/config/Conf.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/i18n/Localization.h"
#include "screens/MenuClose.h"
#include "shell/Shell.h"
#include "shell/data/RarityColorData.h"
#include "shell/data/SceneData.h"
#include "shell/data/WebSiteSettings.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SeasonManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/NumberText.h"
#include "shell/ui/UIUtils.h"

namespace D = Backend::Gloamkin::Data;
using Backend::Common::DateTime;
using Backend::Gloamkin::Data::Config::Conf;
using Harrowlane::Core::UI::UIUtils;
namespace Build = Harrowlane::Core::UI::ScreenBuild;
namespace Shell = Harrowlane::Core::Shell;

namespace {

constexpr const char* kEnded = "0d/0h/0m/0s";

// Without a socket the request is dropped with a warning; it is not kept for later and the caller
// is not told.
template <class T>
void Send(const T& request) {
    if (auto* socket = Backend::Server::Socket())
        socket->Send(request);
    else
        Platform::Log::Warning("season pass: no game socket, {} is not sent", T::FullName);
}

void SetText(const Platform::Ref<Platform::UI::Text>& label, std::string text) {
    if (auto* l = label.Get())
        l->SetText(std::move(text));
}

void ShowObject(Platform::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

std::shared_ptr<const D::Config::SeasonConf> SeasonOf(const D::SeasonPassData& data) {
    return data.Config();
}

// Out of the layout at once; gone at the end of the frame.
void Discard(Platform::GameObject& widget) {
    widget.SetActive(false);
    Platform::Destroy(&widget);
}

// Each unit is cut down to its own range except the days: 93784 seconds gives 1 day, 2 hours, 3
// minutes and 4 seconds. Parts of a second are dropped.
std::string Countdown(std::int64_t ticks) {
    using Harrowlane::Core::UI::NumberText;
    const std::int64_t s = ticks / DateTime::TicksPerSecond;
    return NumberText::Padded(s / 86400, 2) + "d/" + NumberText::Padded(s / 3600 % 24, 2) + "h/" +
           NumberText::Padded(s / 60 % 60, 2) + "m/" + NumberText::Padded(s % 60, 2) + "s";
}

}  // namespace

// A missing configuration and a price of zero or less both fall back to the default, so a
// configured 0 counts as not set.
std::int64_t SeasonPassUI::PremiumDiamonds() {
    const std::shared_ptr<Conf> conf = Conf::Data();
    if (conf && conf->Main && conf->Main->SeasonPremiumDiamonds > 0)
        return conf->Main->SeasonPremiumDiamonds;
    return DefaultPremiumDiamonds;
}

// Zero stands for no pass, no season configuration or a season without rewards. A count above zero
// therefore proves that SeasonOf returns something, which Show and OnSelectReward rely on before
// they dereference it.
int SeasonPassUI::RewardCount() const {
    if (!data_)
        return 0;
    const auto season = SeasonOf(*data_);
    return season ? static_cast<int>(season->Rewards.size()) : 0;
}

// What the buy button sells right now: the premium pass until it is owned, then tiers. It depends
// on selectedRewardIndex_, so it must be asked after the selection is set.
SeasonPassUI::Offer SeasonPassUI::CurrentOffer() const {
    Offer offer;
    if (!data_ || !data_->IsPremium) {
        offer.premium = true;
        offer.price = PremiumDiamonds();
        return offer;
    }
    // A selected tier already reached means buy all that remain; an unreached one means buy up to
    // it. With Tier() 3 and 10 rewards, selecting index 1 gives toTier 9 and selecting index 5
    // gives toTier 5.
    offer.toTier = selectedRewardIndex_ < data_->Tier() ? RewardCount() - 1 : selectedRewardIndex_;
    offer.tiers = data_->RemainingTiers(offer.toTier);
    const std::shared_ptr<Conf> conf = Conf::Data();
    // Without a configuration the price is 0, which the callers take as nothing to sell. Widening
    // before the multiplication keeps the product in 64 bits.
    const std::int64_t each = conf && conf->Main ? conf->Main->SeasonClaimDiamonds : 0;
    offer.price = static_cast<std::int64_t>(offer.tiers) * each;
    return offer;
}

void SeasonPassUI::Awake() {
    if (!Backend::Server::Socket()) {
        Platform::Log::Warning("season pass: no game socket, back to the boot screen");
        // Set before leaving so that OnEnable does not wire or draw a screen that is about to be
        // replaced.
        noSocket_ = true;
        Platform::SceneManager::LoadSceneAsync(std::string(Harrowlane::Core::Data::SceneData::SPLASH),
                                               Platform::LoadSceneMode::Single);
        return;
    }
    entryTweens_ = Build::Tweens(GetGameObject(), "OnEnter");
    exitTweens_ = Build::Tweens(GetGameObject(), "OnExit");
    detailsTweens_ = Build::Tweens(GetGameObject(), "OnDetailsEnter");
    if (auto* audio = Shell::Audio())
        audio->PlayQuestTransition(true);
}

void SeasonPassUI::Start() {
    Build::RestartAll(entryTweens_);
}

// Draws the pass already held before subscribing, so the screen does not wait for the next server
// message. OnDisable drops all subscriptions, so each enable wires and draws afresh.
void SeasonPassUI::OnEnable() {
    if (noSocket_)
        return;
    auto wire = [this](const Platform::Ref<Platform::UI::Button>& button, void (SeasonPassUI::*handler)()) {
        if (auto* b = button.Get())
            subscriptions_ += b->onClick.Subscribe([this, handler] { (this->*handler)(); });
    };
    wire(ClaimAllButton, &SeasonPassUI::OnClaimAll);
    wire(CloseButton, &SeasonPassUI::OnClose);
    wire(BuyButton, &SeasonPassUI::OnBuyClicked);
    wire(ConfirmBuy, &SeasonPassUI::OnConfirmBuy);
    wire(CloseConfirmBuyButton, &SeasonPassUI::OnCloseConfirm);
    if (auto* b = RedeemNFTButton.Get())
        subscriptions_ += b->onClick.Subscribe([] {
            Platform::Application::OpenURL(
                Harrowlane::Core::Data::WebSiteSettings::Current().ClaimTokensPage());
        });
    if (auto* b = DiamondsButton.Get())
        subscriptions_ += b->onClick.Subscribe([] {
            Platform::Application::OpenURL(Harrowlane::Core::Data::WebSiteSettings::Current().DiamondsPage());
        });

    Harrowlane::Core::Managers::GameManager* game = Shell::Game();
    if (game && game->SeasonManager && game->SeasonManager->Data)
        Show(game->SeasonManager->Data);
    ShowDiamonds();
    if (Backend::DataStore* store = Backend::Server::Store()) {
        subscriptions_ += store->OnSeasonPass.Subscribe([this](const PassPtr& data) { OnSeasonPass(data); });
        subscriptions_ += store->OnPlayerData.Subscribe([this](const auto&) { ShowDiamonds(); });
        // An error ends the wait as well, or the spinner of a purchase that brings no pass would
        // stay up.
        subscriptions_ += store->OnGameError.Subscribe([this](const auto&) {
            if (NotificationUI* ui = Shell::Notifications())
                ui->HideSpinner();
            spinnerShown_ = false;
        });
    }
}

void SeasonPassUI::OnDisable() {
    subscriptions_.Clear();
    spriteAssetReferences_.ReleaseAll();
    // The loads were given back: the next redraw asks again.
    std::ranges::fill(iconItems_, 0);
    // With the subscriptions gone no answer reaches this screen, so a spinner it put up is taken
    // down here; one it did not put up is left alone.
    if (spinnerShown_) {
        spinnerShown_ = false;
        if (NotificationUI* ui = Shell::Notifications())
            ui->HideSpinner();
    }
}

void SeasonPassUI::ShowDiamonds() {
    Backend::DataStore* store = Backend::Server::Store();
    if (store && store->Player())
        SetText(DiamondsText, std::to_string(store->Player()->Diamonds));
}

void SeasonPassUI::OnSeasonPass(const PassPtr& data) {
    if (data)
        Platform::Log::Info("update season pass: season {} premium {} xp {} claimed {}", data->SeasonId,
                            data->IsPremium, data->Xp, data->Claimed.size());
    Show(data);
    if (NotificationUI* ui = Shell::Notifications())
        ui->HideSpinner();
    spinnerShown_ = false;
}

// Clears the stored offer and hides the panel together, so confirming_ holds a value only while
// the panel is meant to be open.
void SeasonPassUI::HideConfirmation() {
    confirming_.reset();
    ShowObject(ConfirmBuyPanel.Get(), false);
}

void SeasonPassUI::Show(PassPtr data) {
    if (IsDestroyRequested())
        return;
    // The old countdown holds the old season's times and would go on writing to TimeText beside
    // the new one.
    timer_.Stop();
    // The open confirmation was worked out from the pass being replaced.
    HideConfirmation();
    data_ = std::move(data);
    if (!data_) {
        Platform::Log::Warning("season pass: no pass data to show");
        return;
    }
    Platform::Log::Info("====> My Xp: {}, My Tier: {}", data_->Xp, data_->Tier());
    const auto season = SeasonOf(*data_);
    const int count = RewardCount();
    SetText(XpText, fmt::format("XP: {}", data_->Xp));
    SetText(TierText, fmt::format("Tier: {}/{}", data_->Tier(), count));
    if (season)
        SetText(TimeText,
                "End: " + Harrowlane::Core::UI::NumberText::Span(season->EndTime, DateTime::UtcNow()));

    // An empty list still goes to DrawTiers, which then removes the tiers left from the last pass.
    const bool anyClaimable = DrawTiers(count > 0 ? season->Rewards : std::vector<D::Config::PassReward>{});
    if (auto* claimAll = ClaimAllButton.Get())
        claimAll->GetGameObject().SetActive(anyClaimable);
    if (auto* buy = BuyButton.Get()) {
        // Nothing to buy in a season without tiers.
        buy->GetGameObject().SetActive(count > 0);
        if (auto* face = buy->GetGameObject().GetComponent<Platform::UI::Image>())
            face->color = data_->IsPremium ? OrangeColor : GreenColor;
    }
    if (season)
        timer_ = StartCoroutine(SeasonPassTimerUpdate(Platform::Ref<SeasonPassUI>(this)));
    // Must come after DrawTiers and the buy button's SetActive: it highlights the new widgets, and
    // SetBuyText may hide the button again when no tiers remain to buy. Each redraw with tiers
    // thus returns the selection to the first one.
    if (count > 0)
        OnSelectReward(0);
}

bool SeasonPassUI::DrawTiers(const std::vector<D::Config::PassReward>& rewards) {
    // The widgets of the last redraw are drawn again, so a pass update (every claim's answer) makes and
    // destroys nothing for a season of the same length; any other tier widget under the panel goes.
    std::vector<RewardButton*> kept;
    for (const auto& ref : rewardButtons_)
        if (RewardButton* button = ref.Get(); button && !button->IsDestroyRequested())
            kept.push_back(button);
    if (auto* panel = RewardsPanel.Get())
        for (RewardButton* other : panel->GetGameObject().GetComponentsInChildren<RewardButton>(true))
            if (std::ranges::find(kept, other) == kept.end())
                Discard(other->GetGameObject());
    // iconItems_ runs beside the tiers and holds the item each icon was last loaded for; 0 means
    // none yet.
    iconItems_.resize(kept.size(), 0);

    bool anyClaimable = false;
    rewardButtons_.clear();
    auto* panel = RewardsPanel.Get();
    for (std::size_t i = 0; i < rewards.size() && panel; ++i) {
        // Reuse goes by position: with 8 widgets kept and 10 rewards, indexes 0 to 7 are redrawn,
        // and 8 and 9 are made from the template.
        RewardButton* button = i < kept.size() ? kept[i] : nullptr;
        if (!button) {
            Platform::GameObject* widget =
                RewardButtonTemplate.empty()
                    ? nullptr
                    : Platform::Templates::Instantiate(RewardButtonTemplate,
                                                       panel->GetGameObject().GetTransform());
            button = widget ? widget->GetComponent<RewardButton>() : nullptr;
            if (!button) {
                Platform::Log::Error("season pass: template {} makes no tier widget", RewardButtonTemplate);
                break;
            }
            iconItems_.push_back(0);
        }
        const int index = static_cast<int>(i);
        button->GetGameObject().SetName("Tier" + std::to_string(index));
        // Init stands to the left of || so that it runs for every tier; the other way round,
        // drawing would stop after the first claimable one.
        anyClaimable = button->Init(
                           index, rewards[i], *data_, [this](int at) { OnRewardClicked(at); },
                           [this](int at) { OnClaimReward(at); }) ||
                       anyClaimable;
        rewardButtons_.emplace_back(button);
        // An icon already showing this item is left as it is.
        if (auto* icon = button->RewardIconImg.Get(); icon && iconItems_[i] != rewards[i].ItemId) {
            spriteAssetReferences_.LoadSprite(*this, UIUtils::ItemSpriteAddress(rewards[i].ItemId), *icon);
            iconItems_[i] = rewards[i].ItemId;
        }
    }
    // Widgets beyond the new season's length go: 12 kept and 10 rewards discards indexes 10 and
    // 11. The icon list is then cut to match.
    for (std::size_t i = rewardButtons_.size(); i < kept.size(); ++i)
        Discard(kept[i]->GetGameObject());
    iconItems_.resize(rewardButtons_.size());
    return anyClaimable;
}

void SeasonPassUI::OnRewardClicked(int index) {
    OnSelectReward(index);
    if (auto* audio = Shell::Audio())
        audio->PlayTabClick();
}

void SeasonPassUI::OnSelectReward(int index) {
    const int count = RewardCount();
    if (!data_ || index < 0 || index >= count)
        return;
    // Set before SetBuyText, which prices the offer from it.
    selectedRewardIndex_ = index;
    SetBuyText();
    for (const auto& ref : rewardButtons_)
        if (RewardButton* button = ref.Get())
            button->HighLight(button->Index() == index);

    const D::Config::PassReward& reward = SeasonOf(*data_)->Rewards[static_cast<std::size_t>(index)];
    const std::string name = Platform::Localization::Get(fmt::format("item_name_{}", reward.ItemId));
    SetText(RewardTitleText, reward.Amount > 1 ? fmt::format("{} x {}", reward.Amount, name) : name);
    const std::shared_ptr<Conf> conf = Conf::Data();
    const auto item = conf ? conf->GetItem(reward.ItemId) : nullptr;
    if (auto* rarity = RewardRarityText.Get()) {
        const auto rarityName = item ? Backend::Common::EnumName(item->Rarity) : std::nullopt;
        // An unknown item or unnamed rarity clears the label, or the last selection's rarity would
        // remain.
        rarity->SetText(rarityName ? std::string(*rarityName) : std::string());
        if (item)
            rarity->color = Harrowlane::Core::Data::RarityColorData::GetRarityColor(item->Rarity);
    }
    SetText(RewardDetailsText, Platform::Localization::Get(fmt::format("item_descr_{}", reward.ItemId)));
    if (auto* icon = RewardIconImg.Get())
        spriteAssetReferences_.LoadSprite(*this, UIUtils::ItemSpriteAddress(reward.ItemId), *icon);
    Build::RestartAll(detailsTweens_);
}

void SeasonPassUI::SetBuyText() {
    auto* buy = BuyButton.Get();
    // Undoes the lock OnConfirmBuy puts on the button; a redraw with tiers or a new selection gets
    // here.
    if (buy)
        buy->interactable = true;
    const Offer offer = CurrentOffer();
    if (offer.premium) {
        SetText(BuyText, "Buy Season Pass:");
        SetText(BuyCostText, std::to_string(offer.price));
        return;
    }
    if (offer.price > 0) {
        SetText(BuyText, fmt::format("Buy {} Tiers:", offer.tiers));
        SetText(BuyCostText, std::to_string(offer.price));
    }
    // Only tier offers are hidden at price 0; the premium branch leaves the button as Show set it.
    ShowObject(buy ? &buy->GetGameObject() : nullptr, offer.price > 0);
}

void SeasonPassUI::OnBuyClicked() {
    if (!data_)
        return;
    const Offer offer = CurrentOffer();
    if (offer.premium) {
        SetText(ConfirmBuyTitle, "Season Pass");
        SetText(ConfirmBuyButtonText, std::to_string(offer.price));
        SetText(ConfirmBuyHint,
                fmt::format("Purchasing the Premium Season Pass costs {} Diamonds. This is non "
                            "refundable.",
                            offer.price));
        if (auto* icon = ConfirmBuyIcon.Get())
            icon->sprite = seasonPassImg;
    } else {
        if (offer.price <= 0)
            return;
        SetText(BuyText, fmt::format("Buy {} Tiers:\n{}", offer.tiers, offer.price));
        SetText(ConfirmBuyTitle, fmt::format("Unlock {} Tiers", offer.tiers));
        SetText(ConfirmBuyButtonText, std::to_string(offer.price));
        SetText(ConfirmBuyHint,
                fmt::format("Purchasing {} season pass tiers costs {} Diamonds. This is non refundable.",
                            offer.tiers, offer.price));
        if (auto* icon = ConfirmBuyIcon.Get())
            icon->sprite = tiersImg;
    }
    // The offer is kept by value: what gets bought is what the window showed, whatever is selected
    // later.
    confirming_ = offer;
    ShowObject(ConfirmBuyPanel.Get(), true);
    if (auto* audio = Shell::Audio())
        audio->PlayTabClick();
}

void SeasonPassUI::OnCloseConfirm() {
    HideConfirmation();
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void SeasonPassUI::OnConfirmBuy() {
    // Only what the open confirmation showed is bought.
    if (!confirming_)
        return;
    const Offer offer = *confirming_;
    if (offer.premium) {
        Send(D::BuySeasonPremium{});
    } else {
        D::BuySeasonTiers request;
        // Only the target tier is set, as a zero-based index; the price shown to the player is not
        // put in the request.
        request.UpToTier = offer.toTier;
        Send(request);
    }
    if (auto* buy = BuyButton.Get())
        buy->interactable = false;
    // This empties confirming_, so a second press finds no offer and sends nothing.
    HideConfirmation();
    if (NotificationUI* ui = Shell::Notifications()) {
        ui->ShowSpinner();
        spinnerShown_ = true;
    }
    if (auto* audio = Shell::Audio())
        audio->PlayShopPurchase();
}

void SeasonPassUI::OnClaimReward(int index) {
    D::ClaimSeasonReward request;
    request.Index = index;
    Send(request);
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void SeasonPassUI::OnClaimAll() {
    Send(D::ClaimAllSeasonRewards{});
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void SeasonPassUI::OnClose() {
    // The screen stays up while the exit runs, and a second press would start another fade and
    // another close.
    if (closing_)
        return;
    closing_ = true;
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(false);
    Build::RestartAll(exitTweens_);
    StartCoroutine(CloseMenuOverlay(Platform::Ref<Platform::Component>(this), std::string(SceneName)));
    if (auto* audio = Shell::Audio())
        audio->PlayQuestTransition(false);
}

// Writes the countdown once a second: to the season's start while that lies ahead, then to its
// end. Until the first second is over the label keeps the text Show gave it.
Platform::Routine SeasonPassUI::SeasonPassTimerUpdate(Platform::Ref<SeasonPassUI> self) {
    const auto season = self && self->data_ ? SeasonOf(*self->data_) : nullptr;
    if (!season)
        co_return;
    // Copied out before the first wait, so the loop needs neither the pass nor the season again.
    const DateTime start = season->StartTime, end = season->EndTime;
    if (end.Ticks - DateTime::UtcNow().Ticks <= 0) {
        SetText(self->TimeText, kEnded);
        co_await Platform::NextFrame{};
        co_return;
    }
    while (true) {
        co_await Platform::WaitForSeconds(1.0);
        // The screen may have been destroyed during the wait.
        if (!self)
            co_return;
        const std::int64_t now = DateTime::UtcNow().Ticks;
        const std::int64_t timeLeft = end.Ticks - now;
        const std::int64_t untilStart = start.Ticks - now;
        SetText(self->TimeText, Countdown(untilStart > 0 ? untilStart : timeLeft));
        // Replaces the countdown just written, which at or past the end would read zero or less.
        if (timeLeft <= 0) {
            SetText(self->TimeText, kEnded);
            co_return;
        }
    }
}
