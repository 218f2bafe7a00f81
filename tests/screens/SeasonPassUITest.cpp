// The season pass screen as its scene builder makes it, over the loopback game server: the tier widgets,
// what can be claimed, what each button sends, the countdown on the manual clock and the spinner of a
// purchase.
#include "screens/SeasonPassUI.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/data/BuySeasonPremium.h"
#include "backend/data/BuySeasonTiers.h"
#include "backend/data/ClaimAllSeasonRewards.h"
#include "backend/data/ClaimSeasonReward.h"
#include "platform/engine/Time.h"
#include "screens/SeasonPassScene.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SeasonManager.h"
#include "tests/screens/ScreenFixture.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Backend::Common::DateTime;
using Harrowlane::Core::Managers::GameManager;
using Texts = std::vector<std::string>;
using ScreenTest::Live;
using ScreenTest::Shown;
using ScreenTest::TextOf;
using TestPeers::Bytes;

// Season 3: ten tiers, the even ones free, the odd ones premium; tier 1's reward is a token, tier 2's
// comes three at a time. Season 4 has no rewards.
constexpr const char* kConf = R"json({
  "Main": {"GameVersion": "1.0.0", "SeasonClaimDiamonds": 100, "SeasonPremiumDiamonds": 750},
  "Items": [{"Id": 1, "Name": "Potion", "Rarity": "Rare"}, {"Id": 2, "Name": "Token", "IsNft": true}],
  "Seasons": [
    {"Id": 3, "StartTime": "2027-01-01T00:00:00", "EndTime": "2027-02-01T00:00:00", "Rewards": [
      {"ItemId": 1, "Amount": 1}, {"ItemId": 2, "Amount": 1, "IsPremium": true},
      {"ItemId": 1, "Amount": 3}, {"ItemId": 1, "Amount": 1, "IsPremium": true},
      {"ItemId": 1, "Amount": 1}, {"ItemId": 1, "Amount": 1, "IsPremium": true},
      {"ItemId": 1, "Amount": 1}, {"ItemId": 1, "Amount": 1, "IsPremium": true},
      {"ItemId": 1, "Amount": 1}, {"ItemId": 1, "Amount": 1, "IsPremium": true}]},
    {"Id": 4, "StartTime": "2027-01-01T00:00:00", "EndTime": "2027-02-01T00:00:00"}
  ]
})json";

// The season id, XP and claimed indices go in unchecked, which lets a case pass indices the season
// lacks or season 4, which has no rewards.
std::shared_ptr<D::SeasonPassData> Pass(int xp, bool premium = false, std::vector<std::int32_t> claimed = {},
                                        int season = 3) {
    auto pass = std::make_shared<D::SeasonPassData>();
    pass->SeasonId = season;
    pass->Xp = xp;
    pass->IsPremium = premium;
    pass->Claimed = std::move(claimed);
    return pass;
}

DateTime At(const char* iso) {
    return *DateTime::Parse(iso);
}
// UnixTicks counts tenths of a microsecond, so dividing by 10 gives microseconds. The cast then
// fits them to the system clock's own unit, which differs between standard libraries.
void SetUtcNow(DateTime t) {
    Platform::Time::SetUtcNow(
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::microseconds(t.UnixTicks() / 10))));
}
DateTime Plus(DateTime t, double seconds) {
    return {t.Ticks + static_cast<std::int64_t>(seconds * DateTime::TicksPerSecond)};
}

// Kept apart from the gtest fixture so that a table test can build a fresh world for each case in
// its loop, and nothing sent, selected or shown by one case reaches the next. SeasonPass joins it
// to a fixture for the single tests.
class PassWorld : public ScreenTest::Screens {
public:
    PassWorld() : Screens(kConf) {
        // The rules for claims and purchases return an empty list of answers. A request is
        // recorded for Sent but changes nothing on the screen, and a test that needs the answer
        // plays it through Deliver or RaiseEvent.
        script.SetRule<D::ClaimSeasonReward>(
            [](const D::ClaimSeasonReward&) { return std::vector<Bytes>{}; });
        script.SetRule<D::ClaimAllSeasonRewards>(
            [](const D::ClaimAllSeasonRewards&) { return std::vector<Bytes>{}; });
        script.SetRule<D::BuySeasonPremium>([](const D::BuySeasonPremium&) { return std::vector<Bytes>{}; });
        script.SetRule<D::BuySeasonTiers>([](const D::BuySeasonTiers&) { return std::vector<Bytes>{}; });
        // Half a second before the day, so the first frames read as 22 days to the end of season 3.
        SetUtcNow(At("2027-01-09T23:59:59.5"));
        SeasonPassScene::Register();
    }

    // The pass goes into the season manager before the scene loads, so the screen meets it as it
    // opens. A null pass is allowed and stands for data that has not come yet. The clock and the
    // configuration must also be set before this call.
    SeasonPassUI& Open(std::shared_ptr<D::SeasonPassData> pass) {
        GameManager::Find()->SeasonManager->Data = std::move(pass);
        Load("pass-test", &SeasonPassScene::Build);
        ui = Platform::FindObjectOfType<SeasonPassUI>();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    // Raises the event directly instead of sending it through the loopback server, so the moment
    // of arrival is fixed. The two frames let the screen take it in before a test looks.
    void Deliver(const std::shared_ptr<D::SeasonPassData>& pass) {
        Backend::Server::RaiseEvent(*pass);
        Frames(2);
    }
    // Every tier widget's shown marks, "C" claim, "L" lock, "F" free, "V" claimed, "N" token.
    static std::string Marks(int tier) {
        const std::string name = "Tier" + std::to_string(tier);
        Platform::GameObject* widget = Live(name);
        if (!widget)
            return "<none>";
        std::string marks;
        const std::pair<const char*, char> parts[] = {
            {"ClaimBtn", 'C'}, {"LockIcon", 'L'}, {"FreeTitle", 'F'}, {"CheckMark", 'V'}, {"NFT", 'N'}};
        for (auto [child, mark] : parts)
            if (Platform::Transform* t = widget->GetTransform().Find(child);
                t && t->GetGameObject().ActiveSelf())
                marks += mark;
        return marks;
    }
    int Tiers() const { return static_cast<int>(ui->RewardButtons().size()); }

    // Set by Open and not cleared when the scene unloads, so after an unload the tests look the
    // screen up again instead of using this pointer.
    SeasonPassUI* ui = nullptr;
};

class SeasonPass : public ::testing::Test, public PassWorld {};

// The expected values fit 500 XP a tier: 1250 / 500 = 2.5, so tiers 0 and 1 are reached and tier 2
// is half full. Widgets are numbered from 0, while the number drawn on them starts at 1.
TEST_F(SeasonPass, TierWidgetsAtXp1250) {
    Open(Pass(1250));
    EXPECT_EQ(TextOf("XpText"), "XP: 1250");
    EXPECT_EQ(TextOf("TierText"), "Tier: 2/10");
    EXPECT_EQ(TextOf("TimeText"), "End: 22.00:00:00");
    ASSERT_EQ(Tiers(), 10);
    struct Case {
        int tier;
        float fill;
        bool blackNumber;
    };
    // Tier 1's fill of 1.5 is clamped; tier 2 is half way and keeps a white number.
    for (const Case& c :
         {Case{0, 1.0f, true}, Case{1, 1.0f, true}, Case{2, 0.5f, false}, Case{3, 0.0f, false}}) {
        SCOPED_TRACE(c.tier);
        RewardButton* tier = ui->RewardButtons()[static_cast<std::size_t>(c.tier)].Get();
        ASSERT_NE(tier, nullptr);
        EXPECT_FLOAT_EQ(tier->TierFillImg->fillAmount(), c.fill);
        EXPECT_EQ(tier->TierText->text(), std::to_string(c.tier + 1));
        // One channel is enough to tell black from white.
        EXPECT_EQ(tier->TierText->color.r, c.blackNumber ? 0.0f : 1.0f);
    }
    // Tier 0 is selected: its detail and the offer of the pass at the configured price.
    EXPECT_EQ(ui->SelectedRewardIndex(), 0);
    EXPECT_TRUE(ui->RewardButtons()[0]->highLightObj->ActiveSelf());
    EXPECT_FALSE(ui->RewardButtons()[1]->highLightObj->ActiveSelf());
    EXPECT_EQ(TextOf("RewardRarityText"), "Rare");
    EXPECT_EQ(TextOf("BuyText"), "Buy Season Pass:");
    EXPECT_EQ(TextOf("BuyCostText"), "750");
    Tap("Tier2");
    // The title joins the reward's amount with a name built from the item id, not with the
    // configured name "Potion".
    EXPECT_EQ(TextOf("RewardTitleText"), "3 x item_name_1");
}

// At 500 XP a tier, 1000 XP reaches tiers 0 and 1 and leaves tier 2 locked. A claimed free tier
// loses its F, while the token mark N stays in every state. Claim all shows as soon as one tier
// can be claimed, as in the first case, where tier 1 is still locked.
TEST(SeasonPassTable, WhatEachTierOffersToClaim) {
    struct Case {
        const char* what;
        int xp;
        bool premium;
        std::vector<std::int32_t> claimed;
        std::vector<std::string> marks;  // tiers 0 to 2
        bool claimAll;
    };
    const Case cases[] = {
        {"free tier reached, premium one locked without the pass", 1000, false, {}, {"CF", "LN", "LF"}, true},
        {"the pass unlocks the premium tier", 1000, true, {}, {"CF", "CN", "LF"}, true},
        {"claimed tiers show the check, nothing left to claim", 1000, true, {0, 1}, {"V", "VN", "LF"}, false},
        {"claimed indices the season lacks are ignored", 500, false, {-1, 10, 99}, {"CF", "LN", "LF"}, true},
        {"nothing reached", 0, true, {}, {"LF", "LN", "LF"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassWorld world;
        world.Open(Pass(c.xp, c.premium, c.claimed));
        EXPECT_EQ((Texts{world.Marks(0), world.Marks(1), world.Marks(2)}), c.marks);
        EXPECT_EQ(Shown("ClaimAllButton"), c.claimAll);
    }
}

// With 1250 XP the first tier for sale is 2. Choosing tier 5 buys tiers 2 to 5, so 4 x 100 = 400;
// choosing the reached tier 1 buys 2 to 9, so 8 x 100 = 800. The request carries the index of the
// last tier bought, not the number of tiers.
TEST(SeasonPassTable, EachButtonSendsItsRequest) {
    struct Case {
        const char* what;
        std::shared_ptr<D::SeasonPassData> pass;
        std::vector<std::string> taps;
        Texts offer;  // BuyText, BuyCostText before the buy tap; ConfirmBuyTitle after it
        Texts sent;
    };
    const Case cases[] = {
        {"an unreached tier buys up to itself",
         Pass(1250, true),
         {"Tier5", "BuyButton", "ConfirmBuy"},
         {"Buy 4 Tiers:", "400", "Unlock 4 Tiers"},
         {"BuySeasonTiers 5"}},
        {"a reached tier buys up to the last",
         Pass(1250, true),
         {"Tier1", "BuyButton", "ConfirmBuy"},
         {"Buy 8 Tiers:", "800", "Unlock 8 Tiers"},
         {"BuySeasonTiers 9"}},
        {"without the pass the pass is bought",
         Pass(1250),
         {"Tier5", "BuyButton", "ConfirmBuy"},
         {"Buy Season Pass:", "750", "Season Pass"},
         {"BuySeasonPremium"}},
        {"a cancelled confirmation sends nothing",
         Pass(1250, true),
         {"Tier5", "BuyButton", "CloseConfirmBuyButton"},
         {"Buy 4 Tiers:", "400", "Unlock 4 Tiers"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassWorld world;
        world.Open(c.pass);
        world.Tap(c.taps[0]);
        // The texts are read between the taps because each belongs to one step: the offer follows
        // the chosen tier, and the confirmation title exists for the test once buy is tapped.
        EXPECT_EQ((Texts{TextOf("BuyText"), TextOf("BuyCostText")}), (Texts{c.offer[0], c.offer[1]}));
        world.Tap(c.taps[1]);
        EXPECT_EQ(TextOf("ConfirmBuyTitle"), c.offer[2]);
        world.Tap(c.taps[2]);
        EXPECT_FALSE(Shown("ConfirmBuyPanel"));
        EXPECT_EQ(world.Sent(), c.sent);
    }
}

// No answer comes back, so tier 1 stays claimable and the second press sends a second request.
// TapIn names the tier first because the tier widgets each have a child called ClaimBtn.
TEST_F(SeasonPass, ClaimsSendOncePerPress) {
    Open(Pass(1250, true));
    TapIn("Tier1", "ClaimBtn");
    TapIn("Tier1", "ClaimBtn");
    Tap("ClaimAllButton");
    EXPECT_EQ(Sent(), (Texts{"ClaimSeasonReward 1", "ClaimSeasonReward 1", "ClaimAllSeasonRewards"}));
}

// 5000 XP is 10 x 500, so all ten tiers are reached, and the pass is already owned.
TEST_F(SeasonPass, EveryTierReachedLeavesNothingToBuy) {
    Open(Pass(5000, true));
    EXPECT_FALSE(Shown("BuyButton"));
}

TEST_F(SeasonPass, ThePassPriceFallsBackWhenTheConfigurationHasNone) {
    // Replaces the fixture's configuration, so it must run before Open. With SeasonPremiumDiamonds
    // absent, the offer, the confirm button and the hint must all agree on 1000.
    ASSERT_NE(D::Config::Conf::Load(R"json({"Main": {"SeasonClaimDiamonds": 100},
        "Seasons": [{"Id": 3, "EndTime": "2027-02-01T00:00:00", "Rewards": [{"ItemId": 1, "Amount": 1}]}]})json"),
              nullptr);
    Open(Pass(0));
    EXPECT_EQ(TextOf("BuyCostText"), "1000");
    Tap("BuyButton");
    EXPECT_EQ(TextOf("ConfirmBuyButtonText"), "1000");
    EXPECT_EQ(TextOf("ConfirmBuyHint"),
              "Purchasing the Premium Season Pass costs 1000 Diamonds. This is non refundable.");
}

// One tier's price of 2000000000 still fits a signed 32-bit integer, but 8 x 2000000000 =
// 16000000000 does not, so the product has to be computed in a wider type. The selected tier 0 is
// already reached, hence the offer of all 8 remaining tiers.
TEST_F(SeasonPass, TierPricesPassThe32BitRange) {
    ASSERT_NE(D::Config::Conf::Load(R"json({"Main": {"SeasonClaimDiamonds": 2000000000},
        "Seasons": [{"Id": 3, "EndTime": "2027-02-01T00:00:00", "Rewards": [
          {"ItemId": 1}, {"ItemId": 1}, {"ItemId": 1}, {"ItemId": 1}, {"ItemId": 1},
          {"ItemId": 1}, {"ItemId": 1}, {"ItemId": 1}, {"ItemId": 1}, {"ItemId": 1}]}]})json"),
              nullptr);
    Open(Pass(1250, true));
    EXPECT_EQ((Texts{TextOf("BuyText"), TextOf("BuyCostText")}), (Texts{"Buy 8 Tiers:", "16000000000"}));
    Tap("BuyButton");
    EXPECT_EQ(TextOf("ConfirmBuyHint"),
              "Purchasing 8 season pass tiers costs 16000000000 Diamonds. This is non refundable.");
}

// Pass data arriving while the confirmation is open (a claim's answer) redraws the screen with tier 0
// selected: the confirmation it showed no longer matches, so it closes rather than buy something else.
TEST_F(SeasonPass, ARedrawClosesAnOpenConfirmation) {
    Open(Pass(1250, true));
    Tap("Tier5");
    Tap("BuyButton");
    ASSERT_TRUE(Shown("ConfirmBuyPanel"));
    // The button's place is noted while the panel is open. Tapping that same point after the
    // redraw shows that the closed confirmation no longer takes the press.
    const glm::vec2 confirm =
        Platform::UI::Center(Live("ConfirmBuy")->GetComponent<Platform::UI::RectTransform>()->ScreenRect());
    Deliver(Pass(1300, true, {0}));
    EXPECT_FALSE(Shown("ConfirmBuyPanel"));
    TapAt(confirm);
    EXPECT_EQ(Sent(), Texts{});
    // Buying again offers what the new pass allows from tier 0.
    Tap("BuyButton");
    Tap("ConfirmBuy");
    // 1300 XP still reaches two tiers, so from tier 0 the purchase runs to the last tier, 9. A
    // selection left over from before the redraw would have sent 5.
    EXPECT_EQ(Sent(), Texts{"BuySeasonTiers 9"});
}

// The opening text counts to the season's end, but the ticks count to the start while that is
// ahead: 1 day 02:03:04 before the start opens as 31 days more, 32.02:03:04, then ticks
// 01d/02h/03m/03s. Padded zeros mean under a second is left; "0d/0h/0m/0s" means the season is
// over.
TEST(SeasonPassTable, Countdown) {
    const DateTime start = At("2027-01-01T00:00:00"), end = At("2027-02-01T00:00:00");
    constexpr double kDay = 86400, kHour = 3600;
    struct Case {
        const char* what;
        DateTime now;
        Texts texts;  // after opening, after one tick, after two
    };
    const Case cases[] = {
        {"running",
         Plus(end, -(3 * kDay + 4 * kHour + 5 * 60 + 6.5)),
         {"End: 03.04:05:06", "03d/04h/05m/05s", "03d/04h/05m/04s"}},
        {"not started counts to the start",
         Plus(start, -(kDay + 2 * kHour + 3 * 60 + 4.5)),
         {"End: 32.02:03:04", "01d/02h/03m/03s", "01d/02h/03m/02s"}},
        {"ends while open", Plus(end, -1.5), {"End: 00.00:00:01", "00d/00h/00m/00s", "0d/0h/0m/0s"}},
        {"ended before opening", Plus(end, 10.5), {"0d/0h/0m/0s", "0d/0h/0m/0s", "0d/0h/0m/0s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassWorld world;
        // Comes after the world is built, since its constructor sets a clock of its own, and
        // before Open, which draws the first text. The half seconds in the cases keep the few
        // opening frames from crossing into another second.
        SetUtcNow(c.now);
        world.Open(Pass(1250));
        Texts texts{TextOf("TimeText")};
        // Thirty frames advance the clock by one second, which is one tick of the countdown.
        world.Frames(30);
        texts.push_back(TextOf("TimeText"));
        world.Frames(30);
        texts.push_back(TextOf("TimeText"));
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(SeasonPass, TheCountdownStopsAtTheEndEvenBeforeTheStart) {
    // A season whose start lies after its end counts towards the start but stops by the end.
    ASSERT_NE(D::Config::Conf::Load(R"json({"Main": {},
        "Seasons": [{"Id": 3, "StartTime": "2027-03-01T00:00:00", "EndTime": "2027-02-01T00:00:00",
                     "Rewards": [{"ItemId": 1, "Amount": 1}]}]})json"),
              nullptr);
    // From here the start is 28 days and 1.5 seconds away and the end 1.5 seconds, so the first
    // tick shows 28 days and the second one finds the season over.
    SetUtcNow(Plus(At("2027-02-01T00:00:00"), -1.5));
    Open(Pass(0));
    Frames(30);
    EXPECT_EQ(TextOf("TimeText"), "28d/00h/00m/00s");
    Frames(30);
    EXPECT_EQ(TextOf("TimeText"), "0d/0h/0m/0s");
    // Turning the clock back before the end shows that the countdown has stopped for good. If it
    // still ticked, it would show the 40 days to the start.
    SetUtcNow(At("2027-01-20T00:00:00"));
    Frames(60);
    EXPECT_EQ(TextOf("TimeText"), "0d/0h/0m/0s");
}

// The script leaves the purchase unanswered, so the spinner stays up until the case ends it: by
// new pass data, by an error, or by unloading the screen while it still waits.
TEST(SeasonPassTable, ThePurchaseSpinner) {
    enum class End { PassData, GameError, Leaving };
    for (End end : {End::PassData, End::GameError, End::Leaving}) {
        SCOPED_TRACE(static_cast<int>(end));
        PassWorld world;
        world.Open(Pass(1250, true));
        world.Tap("BuyButton");
        world.Tap("ConfirmBuy");
        ASSERT_TRUE(world.notifications->IsSpinnerEnabled());
        EXPECT_FALSE(world.ui->BuyButton->interactable);
        switch (end) {
            case End::PassData:
                world.Deliver(Pass(1750, true));
                EXPECT_TRUE(world.ui->BuyButton->interactable);
                break;
            case End::GameError:
                Backend::Server::RaiseEvent(Backend::Common::Data::GameError("not enough diamonds"));
                world.Frames(2);
                // A refused purchase keeps buy off until a tier is chosen.
                EXPECT_FALSE(world.ui->BuyButton->interactable);
                break;
            case End::Leaving:
                Platform::SceneManager::UnloadSceneAsync("pass-test");
                // The unload is asynchronous, so frames must pass before the screen is gone.
                world.Frames(3);
                EXPECT_EQ(Platform::FindObjectOfType<SeasonPassUI>(), nullptr);
                break;
        }
        EXPECT_FALSE(world.notifications->IsSpinnerEnabled());
    }
}

// The counterpart of the Leaving case above: the screen may take down the spinner of its own
// purchase but must leave one that was shown elsewhere, so it cannot simply hide the spinner
// whenever it goes.
TEST_F(SeasonPass, LeavingKeepsASpinnerItDidNotShow) {
    Open(Pass(1250, true));
    notifications->ShowSpinner();
    Platform::SceneManager::UnloadSceneAsync("pass-test");
    Frames(3);
    EXPECT_TRUE(notifications->IsSpinnerEnabled());
}

// The second case has XP for two tiers, the pass and a claimed index, yet with no rewards there is
// nothing to claim or buy. Both cases must still be listening, as the later delivery of a season 3
// pass has to fill the screen.
TEST(SeasonPassTable, NothingToShowLeavesAnEmptyScreen) {
    struct Case {
        const char* what;
        std::shared_ptr<D::SeasonPassData> pass;
    };
    for (const Case& c :
         {Case{"no pass data", nullptr}, Case{"a season without rewards", Pass(1250, true, {0}, 4)}}) {
        SCOPED_TRACE(c.what);
        PassWorld world;
        world.Open(c.pass);
        EXPECT_EQ(world.Tiers(), 0);
        EXPECT_FALSE(Shown("ClaimAllButton"));
        EXPECT_FALSE(Shown("BuyButton"));
        // The first pass data fills it.
        world.Deliver(Pass(1250));
        EXPECT_EQ(world.Tiers(), 10);
        EXPECT_EQ(TextOf("TierText"), "Tier: 2/10");
    }
}

// Every claim's answer redraws the screen: the tier widgets are drawn again, not made again, and what
// they show and send follows the new pass.
TEST_F(SeasonPass, ARedrawReusesTheTierWidgets) {
    Open(Pass(1250));
    // A copy, so the comparison after the redraws is against the original widgets and not the
    // screen's current list.
    const std::vector<Platform::Ref<RewardButton>> first = ui->RewardButtons();
    Deliver(Pass(1250, false, {0}));
    Deliver(Pass(2250, true, {0}));
    EXPECT_EQ(ui->RewardButtons(), first);
    // Counting the panel's children also catches extra widgets that were made but left out of the
    // list.
    EXPECT_EQ(Live("RewardsPanel")->GetTransform().ChildCount(), 10u);
    // 2250 XP reaches tiers 0 to 3. Tier 0 is claimed, tier 1 is a token and tier 3 a plain
    // premium reward, both opened by the pass, and tier 4 is half full and still locked.
    EXPECT_EQ((Texts{Marks(0), Marks(1), Marks(3), Marks(4)}), (Texts{"V", "CN", "C", "LF"}));
    TapIn("Tier3", "ClaimBtn");
    // Exactly one request after three draws: a click handler added again on each redraw would send
    // it several times.
    EXPECT_EQ(Sent(), Texts{"ClaimSeasonReward 3"});
}

TEST_F(SeasonPass, ADisabledScreenIgnoresPassData) {
    Open(Pass(1250));
    // Deactivating the object is enough to stop the screen taking pass data; the 3000 XP delivered
    // next must not replace the 1250 it holds.
    ui->GetGameObject().SetActive(false);
    Deliver(Pass(3000));
    EXPECT_EQ(ui->Data()->Xp, 1250);
}

}  // namespace
