// The season pass and the quest journal opened as the remote overlays they are, through the content
// catalog and the client's scene layout, against the loopback game server whose rules answer them as a
// server would: a tier claimed and then all, the pass and then tiers bought under the spinner while the
// countdown ticks, a completed quest claimed; each screen closes through its own close button.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/BuySeasonPremium.h"
#include "backend/data/BuySeasonTiers.h"
#include "backend/data/ClaimAllSeasonRewards.h"
#include "backend/data/ClaimQuest.h"
#include "backend/data/ClaimSeasonReward.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/QuestData.h"
#include "backend/data/SeasonPassData.h"
#include "platform/content/Content.h"
#include "platform/engine/Time.h"
#include "screens/QuestScreen.h"
#include "screens/ScreenScenes.h"
#include "screens/SeasonPassUI.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SeasonManager.h"
#include "tests/screens/ScreenFixture.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::Managers::GameManager;
using ScreenTest::Shown;
using ScreenTest::TextOf;
using TestPeers::Bytes;
using TestPeers::RoomScript;
using Texts = std::vector<std::string>;

// The ten rewards alternate free and premium, so even tier indices are free and odd ones premium;
// the claim-all rule and the expected counts rest on that. The season ends at midnight on 20
// January, exactly ten days after the clock the fixture sets.
constexpr const char* kConf = R"json({
  "Main": {"GameVersion": "1.0.0", "SeasonClaimDiamonds": 100, "SeasonPremiumDiamonds": 1200},
  "Items": [{"Id": 1, "Name": "Potion"}, {"Id": 2, "Name": "Net"}],
  "Seasons": [{"Id": 1, "StartTime": "2027-01-01T00:00:00", "EndTime": "2027-01-20T00:00:00", "Rewards": [
    {"ItemId": 1, "Amount": 1}, {"ItemId": 2, "Amount": 1, "IsPremium": true},
    {"ItemId": 1, "Amount": 2}, {"ItemId": 2, "Amount": 1, "IsPremium": true},
    {"ItemId": 1, "Amount": 1}, {"ItemId": 2, "Amount": 1, "IsPremium": true},
    {"ItemId": 1, "Amount": 1}, {"ItemId": 2, "Amount": 1, "IsPremium": true},
    {"ItemId": 1, "Amount": 1}, {"ItemId": 2, "Amount": 1, "IsPremium": true}]}]
})json";

// The game server's side of the pass: what it holds and how each request changes it.
struct ServerPass {
    // Held while a request changes the pass and while the result is encoded, so an answer shows
    // the state right after its own change.
    std::mutex mutex;
    D::SeasonPassData pass;

    ServerPass() {
        // Must match the Id of the one season in kConf.
        pass.SeasonId = 1;
        pass.Xp = 2750;  // tier 5: the free tiers 0, 2 and 4 are claimable
    }
    // Applies one request's change and answers with the whole pass, not a difference, so the
    // client's copy matches the server's after each reply.
    template <class Change>
    std::vector<Bytes> Answer(Change change) {
        std::lock_guard lock(mutex);
        change(pass);
        return RoomScript::Answers(pass);
    }
};

class MenuScreens : public ::testing::Test, public ScreenTest::Screens {
public:
    // The catalog is loaded before the scene source is installed, and the scenes are registered
    // before a test opens one. The check is an EXPECT because gtest's ASSERT macros return and
    // cannot be used in a constructor.
    MenuScreens() : Screens(kConf) {
        EXPECT_TRUE(Platform::Content::LoadCatalog(
            R"({"entries":[{"address":"SeasonPass","kind":"scene"},{"address":"Quest","kind":"scene"}]})",
            "test"));
        Platform::Content::InstallSceneSource();
        RegisterScreenScenes();
        game = GameManager::Find();
        game->SceneManager->Init();
        // A fixed date keeps the countdown text predictable.
        Platform::Time::SetUtcNow(std::chrono::sys_days{std::chrono::year{2027} / 1 / 10});
    }

    // Loads the overlay and runs frames until its component exists, then two more before the
    // caller reads the screen. If it never appears the result is null, so callers assert on it
    // before use.
    template <class T>
    T* OpenOverlay(const char* scene) {
        game->SceneManager->LoadOverlayScene(scene, 0);
        T* screen = nullptr;
        EXPECT_TRUE(
            TestSupport::FramesUntil([&] { return (screen = Platform::FindObjectOfType<T>()) != nullptr; }));
        Frames(2);
        return screen;
    }
    void CloseAndWaitGone(const char* scene) {
        Tap("CloseButton");
        // The close takes effect over later frames, so this polls the scene manager instead of
        // checking once.
        EXPECT_TRUE(TestSupport::FramesUntil([&] { return !game->SceneManager->HasOverlay(scene); }));
    }

    GameManager* game = nullptr;
};

TEST_F(MenuScreens, TheSeasonPassClaimsThenBuysUnderTheSpinnerWhileTheCountdownTicks) {
    // The rules below capture this by reference, so it has to outlive every request they answer.
    ServerPass server;
    script.SetRule<D::ClaimSeasonReward>([&](const D::ClaimSeasonReward& r) {
        return server.Answer([&](D::SeasonPassData& p) { p.Claimed.push_back(r.Index); });
    });
    script.SetRule<D::ClaimAllSeasonRewards>([&](const D::ClaimAllSeasonRewards&) {
        return server.Answer([](D::SeasonPassData& p) {
            // Tier() is 5 here, so i runs over 0, 2 and 4. Tier 0 has already been claimed by then
            // and is skipped, which leaves three entries and no duplicate.
            for (int i = 0; i < p.Tier(); i += 2)
                if (std::ranges::find(p.Claimed, i) == p.Claimed.end())
                    p.Claimed.push_back(i);
        });
    });
    script.SetRule<D::BuySeasonPremium>([&](const D::BuySeasonPremium&) {
        return server.Answer([](D::SeasonPassData& p) { p.IsPremium = true; });
    });
    script.SetRule<D::BuySeasonTiers>([&](const D::BuySeasonTiers& r) {
        // Reaching index 7 takes 500 * 8 = 4000 XP; the total is replaced, not added to.
        return server.Answer([&](D::SeasonPassData& p) { p.Xp = 500 * (r.UpToTier + 1); });
    });
    {
        D::PlayerStateUpdate state;
        state.Player = std::make_shared<D::PlayerData>();
        state.Player->Diamonds = 5000;
        // A copy: later changes on the server's side reach the client only through answers.
        state.Pass = std::make_shared<D::SeasonPassData>(server.pass);
        script.Push(state);
        // The screen is opened only once the season manager has its data.
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return game->SeasonManager->Data != nullptr; }));
    }
    SeasonPassUI* ui = OpenOverlay<SeasonPassUI>("SeasonPass");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(TextOf("DiamondsText"), "5000");
    // Just under the ten full days is left. This is the text the screen opens with; the running
    // countdown writes another form, checked further down.
    EXPECT_EQ(TextOf("TimeText"), "End: 09.23:59:59");
    // Runs frames until the screen's own data meets the check, so a pass here means the answer has
    // travelled all the way to the screen.
    auto passSays = [&](auto check) {
        return TestSupport::FramesUntil([&] { return ui->Data() && check(*ui->Data()); });
    };

    TapIn("Tier0", "ClaimBtn");
    ASSERT_TRUE(passSays([](const D::SeasonPassData& p) { return p.Claimed.size() == 1; }));
    Tap("ClaimAllButton");
    ASSERT_TRUE(passSays([](const D::SeasonPassData& p) { return p.Claimed.size() == 3; }));
    // With 0, 2 and 4 claimed and no premium, no reached tier is left to claim.
    EXPECT_FALSE(Shown("ClaimAllButton"));

    // The answers wait while the countdown goes on under the spinner.
    script.HoldAnswers();
    // With no tier chosen, the buy button stands for the premium pass; after a tap on a tier it
    // buys tiers instead.
    Tap("BuyButton");
    Tap("ConfirmBuy");
    // The count covers the whole test: two claims and this purchase.
    ASSERT_TRUE(script.WaitForRequests(3));
    EXPECT_TRUE(notifications->IsSpinnerEnabled());
    Frames(40);
    const std::string ticking = TextOf("TimeText");
    EXPECT_EQ(ticking.substr(0, 4), "09d/");
    // The text must change while the answer is still held, which shows that waiting does not stop
    // the countdown.
    Frames(30);
    EXPECT_NE(TextOf("TimeText"), ticking);
    EXPECT_TRUE(notifications->IsSpinnerEnabled());
    script.ReleaseAnswers();
    ASSERT_TRUE(passSays([](const D::SeasonPassData& p) { return p.IsPremium; }));
    EXPECT_FALSE(notifications->IsSpinnerEnabled());
    // The premium tiers reached are claimable now.
    EXPECT_TRUE(Shown("ClaimAllButton"));

    script.HoldAnswers();
    Tap("Tier7");
    // Index 7 is the eighth tier and five are reached, so 8 - 5 = 3.
    EXPECT_EQ(TextOf("BuyText"), "Buy 3 Tiers:");
    Tap("BuyButton");
    Tap("ConfirmBuy");
    ASSERT_TRUE(script.WaitForRequests(4));
    EXPECT_TRUE(notifications->IsSpinnerEnabled());
    script.ReleaseAnswers();
    ASSERT_TRUE(passSays([](const D::SeasonPassData& p) { return p.Xp == 4000; }));
    EXPECT_FALSE(notifications->IsSpinnerEnabled());
    EXPECT_EQ(TextOf("TierText"), "Tier: 8/10");

    // The exact list also proves that no tap sent a request twice.
    EXPECT_EQ(Sent(), (Texts{"ClaimSeasonReward 0", "ClaimAllSeasonRewards", "BuySeasonPremium",
                             "BuySeasonTiers 7"}));
    CloseAndWaitGone("SeasonPass");
}

TEST_F(MenuScreens, TheJournalClaimsACompletedQuest) {
    // Builds a quest whose state lives in a JSON string. Text values carry a leading ^, while
    // numbers and booleans are written plainly.
    auto quest = [](const char* id, const char* type, nlohmann::json vars) {
        auto q = std::make_shared<D::QuestData>(id, std::string("story_") + id);
        vars["title"] = std::string("^") + id;
        vars["type"] = std::string("^") + type;
        q->StoryVars = vars.dump();
        return q;
    };
    script.SetRule<D::ClaimQuest>([&](const D::ClaimQuest& r) {
        // Any other id gets no answer, so a claim for the wrong quest would leave the wait below
        // to fail.
        if (r.QuestId != "daily-1")
            return std::vector<Bytes>{};
        // Claimed: the daily quest stays, no longer completed.
        return RoomScript::Answers(*quest("daily-1", "Daily", {{"rewardCoins", 250}}));
    });
    D::PlayerStateUpdate state;
    state.Player = std::make_shared<D::PlayerData>();
    // The daily quest is first in the store but second on the screen, hence index 1 for its widget
    // and front() for the stored quest.
    state.Quests = {
        quest("daily-1", "Daily", {{"isCompleted", true}, {"rewardCoins", 250}, {"rewardXp", 20}}),
        quest("story-1", "Story", {{"objVisitId", "^keeper"}})};
    script.Push(state);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return Backend::Server::Store()->Quests()->size() == 2; }));

    QuestScreen* screen = OpenOverlay<QuestScreen>("Quest");
    ASSERT_NE(screen, nullptr);
    // The story section comes first; the completed daily quest is chosen from the list.
    ASSERT_EQ(screen->QuestWidgets().size(), 2u);
    QuestListItem* daily = screen->QuestWidgets()[1].Get();
    ASSERT_NE(daily, nullptr);
    TapAt(Platform::UI::Center(
        daily->GetGameObject().GetComponent<Platform::UI::RectTransform>()->ScreenRect()));
    ASSERT_TRUE(screen->ClaimRewardsButton->interactable);
    Tap("ClaimRewardsButton");
    ASSERT_TRUE(TestSupport::FramesUntil([&] {
        const auto& quests = *Backend::Server::Store()->Quests();
        // The answer carries no isCompleted variable, so the quest that replaces the old one reads
        // as not completed.
        return !quests.empty() && !quests.front()->IsCompleted();
    }));
    // The store changes first; these frames let the screen catch up before it is read.
    Frames(2);
    // The update rebuilt the journal with the first entry chosen, and nothing is left to claim.
    EXPECT_EQ(screen->SelectedQuest()->Id, "story-1");
    EXPECT_FALSE(screen->ClaimRewardsButton->interactable);
    EXPECT_EQ(Sent(), Texts{"ClaimQuest daily-1"});
    CloseAndWaitGone("Quest");
}

}  // namespace
