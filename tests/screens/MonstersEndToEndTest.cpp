// The collection end to end over the loopback game server, whose room answers as the sandbox does: the
// HUD's monsters button brings the screen, a storage monster goes into the squad, a level-up counts its
// gains down, potential and an ability are raised, a refused upgrade only logs and a held-back reply
// shows the view waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/data/PlayerStateUpdate.h"
#include "platform/engine/Log.h"
#include "screens/HUDUI.h"
#include "screens/InGameScene.h"
#include "screens/monsters/MonstersAbilitiesUI.h"
#include "screens/monsters/MonstersLevelUpConfirmUI.h"
#include "screens/monsters/MonstersLevelUpUI.h"
#include "shell/managers/UIManager.h"
#include "tests/screens/MonsterFixture.h"
#include "tools/sandbox/SandboxCollection.h"

namespace {

using namespace MonsterTest;
using Harrowlane::Core::UI::MonstersAbilitiesUI;
using Harrowlane::Core::UI::MonstersLevelUpConfirmUI;
using Harrowlane::Core::UI::MonstersLevelUpUI;
using Ids = std::vector<std::string>;

class MonstersEndToEnd : public MonsterFixture {
public:
    MonstersEndToEnd() {
        // The sandbox's own configuration entries, and its answers on the room script.
        nlohmann::json document{{"Main", {{"GameVersion", "1.0.0"}}}};
        Tools::SandboxCollection::AddConfig(document);
        std::string error;
        EXPECT_NE(D::Config::Conf::Load(document.dump(), &error), nullptr) << error;
        collection.ServeOn(script);
        // The world UI and the screen built in, as the content would bring them.
        InGameScene::Register();
        Platform::SceneManager::Register("world-ui", &InGameScene::Build);
        Platform::SceneManager::Register(std::string(MonstersScene::Name), &MonstersScene::Build);
        Platform::SceneManager::LoadSceneAsync("world-ui", Platform::LoadSceneMode::Additive);
        Frames(2);
        // The game shows the HUD once the room is up; its menu buttons answer only while it shows.
        if (HUDUI* hud = Platform::FindObjectOfType<HUDUI>())
            hud->EnableUI(true);
        Seconds(1.0);
        D::PlayerStateUpdate state;
        state.Player = std::make_shared<D::PlayerData>();
        collection.Fill(state);
        Backend::Server::RaiseEvent(state);
        Frames(1);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / TestSupport::kFrame + 0.5)); }
    template <class View>
    View& ViewOf(const char* button) {
        Tap(button);
        View* view = Platform::FindObjectOfType<View>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    bool AnswerArrives(const std::function<bool()>& done) { return TestSupport::FramesUntil(done); }

    Tools::SandboxWallet wallet{25000, 5000};  // what the sandbox's player starts with
    Tools::SandboxCollection collection{wallet};
};

TEST_F(MonstersEndToEnd, FromTheHudThroughEveryView) {
    Platform::LogCapture log;
    // The button hides the HUD; the screen comes 0.5 s later.
    Tap("MonstersButton");
    EXPECT_FALSE(Platform::FindObjectOfType<HUDUI>()->IsShown());
    EXPECT_EQ(MonstersUI::Instance(), nullptr);
    Seconds(0.3);
    EXPECT_EQ(MonstersUI::Instance(), nullptr);
    Seconds(0.4);
    screen = MonstersUI::Instance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(CardIds(), (Ids{"sandbox-mon-1", "sandbox-mon-2", "sandbox-mon-3", "sandbox-mon-4"}));
    Tap("StorageTab");
    EXPECT_EQ(CardIds(), (Ids{"sandbox-mon-5", "sandbox-mon-6"}));
    EXPECT_EQ(TextOf(screen->CoinsText), "25000");

    // A storage monster into the squad in place of the second member.
    TapCard(0);
    EXPECT_EQ(TextOf(screen->MonsterEditUI->Title), "Mossling");
    Tap("SendToSquad");
    TapCard(1);
    for (MonsterWidget* card : screen->Cards())
        if (card->ButtonsShown())
            TapCardButton(*card, "ReplaceButton");
    ASSERT_TRUE(AnswerArrives([&] { return CardIds().size() == 4 && CardIds()[1] == "sandbox-mon-5"; }));
    EXPECT_EQ(CardIds(), (Ids{"sandbox-mon-1", "sandbox-mon-5", "sandbox-mon-3", "sandbox-mon-4"}));

    // A level-up with a large tome (a level), its reply held back first: the view waits under its
    // blocker.
    TapCard(0);
    auto& levelUp = ViewOf<MonstersLevelUpUI>("OpenLevelUp");
    const std::string hpBefore = TextOf(levelUp.BaseHP);
    auto cells =
        levelUp.ItemContainer->GetComponentsInChildren<Harrowlane::Core::UI::LevelUpItemWidget>(false);
    ASSERT_EQ(cells.size(), 2u);
    Tap(cells[1]->GetGameObject());
    Tap("PlusButton");
    EXPECT_EQ(TextOf(levelUp.LevelStatDetailsPanel), "Lvl 3 + <color=#41db35>1");
    script.HoldAnswers();
    Tap("ConfirmButton");
    ASSERT_TRUE(script.WaitForRequests(2));
    Frames(3);
    EXPECT_TRUE(levelUp.IsPending());
    EXPECT_TRUE(levelUp.touchBlockerImg->GetGameObject().ActiveSelf());
    script.ReleaseAnswers();
    ASSERT_TRUE(AnswerArrives([&] { return levelUp.IsCountingDown(); }));
    ASSERT_TRUE(AnswerArrives([&] { return !levelUp.IsCountingDown(); }));
    EXPECT_EQ(screen->CurrentMonster()->Xp, 1500 + 2000);
    EXPECT_NE(TextOf(levelUp.BaseHP), hpBefore);
    EXPECT_FALSE(levelUp.touchBlockerImg->GetGameObject().ActiveSelf());
    Tap("BackButton");

    // Potential: coins and shards are there.
    auto& potential = ViewOf<MonstersLevelUpConfirmUI>("OpenPotential");
    EXPECT_TRUE(potential.LevelUpButton->interactable);
    Tap("RankUpButton");
    ASSERT_TRUE(AnswerArrives([&] { return AlertTitle() == "Success"; }));
    EXPECT_EQ(screen->CurrentMonster()->Rank, 1);
    EXPECT_EQ(TextOf(screen->CoinsText), "5000");
    EXPECT_FALSE(Shown("PotentialView"));
    Notifications()->AlertOk();
    Frames(2);

    // An ability raised.
    auto& abilities = ViewOf<MonstersAbilitiesUI>("OpenAbilities");
    EXPECT_EQ(abilities.SelectedAbilityId(), "slash");
    Tap("AbilityUpButton");
    ASSERT_TRUE(AnswerArrives([&] { return AlertTitle() == "Success"; }));
    EXPECT_EQ(screen->CurrentMonster()->Abilities[1]->Level, 2);
    Notifications()->AlertOk();
    Frames(2);

    // A refusal only logs: the view stays as it was, no alert.
    script.SetRule<D::UpgradeAbilityLevel>([](const D::UpgradeAbilityLevel&) {
        return TestPeers::RoomScript::Answers(Backend::Common::Data::GameError("Upgrade not possible"));
    });
    Tap("OpenAbilities");
    Tap("AbilityUpButton");
    ASSERT_TRUE(AnswerArrives([&] { return !abilities.IsPending(); }));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "on error: Upgrade not possible"));
    EXPECT_TRUE(Shown("AbilityView"));
    EXPECT_EQ(AlertTitle(), "");
    EXPECT_EQ(screen->CurrentMonster()->Abilities[1]->Level, 2);

    // Closing brings the HUD back and unloads the screen.
    Tap("CloseButton");
    Seconds(1.0);
    EXPECT_EQ(MonstersUI::Instance(), nullptr);
    EXPECT_TRUE(Platform::FindObjectOfType<HUDUI>()->IsShown());
}

}  // namespace
