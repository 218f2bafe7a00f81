/*
 * Turns one reward and the player's pass into a tier widget's look, and passes its button presses
 * on as the tier's index. Init works out claimed, reached and premium once, sets the labels, marks
 * and fill bar from them, and stores the index and callbacks that the click handlers read later.
 * Nothing here changes the pass: a claim press only reports, and the look changes at the next
 * Init.
 */
#include "screens/RewardButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "backend/data/config/Conf.h"
#include "platform/engine/Log.h"
#include "platform/i18n/Localization.h"

using Backend::Gloamkin::Data::SeasonPassData;
using Backend::Gloamkin::Data::Config::Conf;
using Backend::Gloamkin::Data::Config::PassReward;

namespace {

void Show(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (Platform::GameObject* go = object.Get())
        go->SetActive(shown);
}

// A tier's number stays readable on the bar: dark once the fill is past its middle.
constexpr float kDarkNumberFill = 0.53f;

}  // namespace

bool RewardButton::Claimed(int index, const SeasonPassData& data) {
    return std::ranges::find(data.Claimed, index) != data.Claimed.end();
}

bool RewardButton::Claimable(int index, const PassReward& reward, const SeasonPassData& data) {
    // Indexes start at 0: with Tier() at 3, indexes 0 to 2 count as reached and 3 does not.
    const bool reached = index < data.Tier();
    const bool premiumOk = !reward.IsPremium || data.IsPremium;
    return !Claimed(index, data) && reached && premiumOk;
}

bool RewardButton::Init(int index, const PassReward& reward, const SeasonPassData& data, Callback onSelected,
                        Callback onClaimed) {
    index_ = index;
    onSelected_ = std::move(onSelected);
    onClaimed_ = std::move(onClaimed);

    const bool claimed = Claimed(index, data);
    const bool reached = index < data.Tier();
    const bool premiumOk = !reward.IsPremium || data.IsPremium;
    const bool claimable = !claimed && reached && premiumOk;

    // Without a configuration or a known item the tier is still drawn; only the token mark stays
    // hidden and the logged name is empty.
    const std::shared_ptr<Conf> conf = Conf::Data();
    const auto item = conf ? conf->GetItem(reward.ItemId) : nullptr;
    Platform::Log::Info(
        "{}", Platform::Log::OneLine(
                  fmt::format("{} ==> IsFree: {}\nItem: {}\nChecks:\nUnclaimed:{},\nHasTear:{},\nPremium:{}",
                              index, !reward.IsPremium, item && item->Name ? *item->Name : std::string(),
                              !claimed, reached, premiumOk)));

    if (auto* title = TitleText.Get())
        title->SetText(Platform::Localization::Get(fmt::format("item_name_{}", reward.ItemId)));
    Show(freeTitleObj, !claimed && !reward.IsPremium);
    Show(checkMarkObj, claimed);
    Show(lockIconObj, !(reached && premiumOk));
    Show(NFTImg, item && item->IsNft);
    if (auto* claim = ClaimBtn.Get())
        claim->GetGameObject().SetActive(claimable);

    // In doubles: Xp and the tier's threshold are both 32-bit and may be far apart.
    const double fill = (static_cast<double>(data.Xp) - 500.0 * index) / 500.0;
    // A tier spans 500 Xp: at Xp 1250, index 1 gives 1.5 and is clamped to full, index 2 gives
    // 0.5, and index 3 gives -0.5 and shows empty.
    if (auto* bar = TierFillImg.Get())
        bar->SetFillAmount(static_cast<float>(std::clamp(fill, 0.0, 1.0)));
    if (auto* tier = TierText.Get()) {
        tier->SetText(std::to_string(static_cast<long long>(index) + 1));
        tier->color = fill > kDarkNumberFill ? Platform::UI::Color{0.0f, 0.0f, 0.0f, 1.0f}
                                             : Platform::UI::Colors::White;
    }
    return claimable;
}

void RewardButton::HighLight(bool on) {
    Show(highLightObj, on);
}

void RewardButton::OnEnable() {
    // The handlers read the callbacks and the index at the press, so Init may run after this, or
    // again, without subscribing anew; before the first Init a press does nothing.
    if (auto* claim = ClaimBtn.Get())
        subscriptions_ += claim->onClick.Subscribe([this] {
            if (onClaimed_)
                onClaimed_(index_);
        });
    if (auto* select = SelectBtn.Get())
        subscriptions_ += select->onClick.Subscribe([this] {
            if (onSelected_)
                onSelected_(index_);
        });
}

void RewardButton::OnDisable() {
    subscriptions_.Clear();
}
