#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "peers/GameServerPeer.h"
#include "platform/engine/Log.h"
#include "shell/data/AppConf.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "tests/support/FlowFixture.h"

namespace FlowTest {
namespace {

using Platform::LogLevel;

// The flow from the main menu with a backend object whose socket the tests make drop, and an avatar
// in every room.
class Game : public Flow {
public:
    explicit Game(bool hasTfa, std::string room = "room_a") {
        auto& backend = Platform::GameObject::Create("Backend");
        socket = &backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        Backend::Server::PlayerInfo() = std::make_shared<Backend::Gloamkin::Data::PlayerInfo>();
        Backend::Server::PlayerInfo()->HasTfa = hasTfa;
        Backend::Server::PlayerData() = std::make_shared<Backend::Gloamkin::Data::PlayerData>();
        Backend::Server::PlayerData()->RoomId = std::move(room);
        for (const char* name : {"room_a", "room_b"})
            Platform::SceneManager::Register(
                name,
                [this, name](Platform::Scene) {
                    ++builds[name];
                    Platform::GameObject::Create("Avatar").AddComponent<FakeAvatar>();
                },
                true);
        StartIn("mainmenu");
    }

    bool Standing() const {
        const auto& calls = Calls();
        return !calls.empty() && calls.back() == "Dialogue.Init";
    }
    bool Until(const std::function<bool()>& done, int max = 900) {
        for (int i = 0; i < max && !done(); ++i)
            Frames(1);
        return done();
    }
    void Disconnect() { socket->OnDisconnected.Raise(); }
    std::size_t Count(const std::string& call) const { return std::ranges::count(Calls(), call); }

    Backend::Net::SocketClient* socket = nullptr;
};

// A lost connection ends the game once into the menu (or the login, with two-factor authentication),
// leaves no world UI, and 3 s after the end shows the alert, unless the player had left by themselves.
TEST(GameFlowTest, ADisconnectionEndsTheGameOnce) {
    struct Case {
        std::string name;
        std::function<void(Game&)> arrange;  // runs after StartGame
        bool alert;
        int alertFrames;  // after the game ended
    };
    const std::vector<Case> cases{
        {"in a room", [](Game& g) { ASSERT_TRUE(g.Until([&] { return g.Standing(); })); }, true, 90},
        {"in a battle",
         [](Game& g) {
             ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
             g.game->StartBattle();
             ASSERT_TRUE(g.Until([&] { return g.game->UIManager->InBattle(); }));
         },
         true, 90},
        // The end waits for the start to stand the world UI, then clears it (closing alerts): the alert
        // comes once that is done.
        {"during the start", [](Game& g) { g.Frames(40); }, true, 163},
        {"after ExitGame",
         [](Game& g) {
             ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
             g.game->ExitGame();
             g.Frames(10);
         },
         false, 0},
    };
    for (const bool hasTfa : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + (hasTfa ? ", two-factor" : ""));
            Game g(hasTfa);
            const std::string target = hasTfa ? "login2" : "mainmenu";
            g.game->StartGame();
            g.game->StartGame();  // ignored while running, and no second handler
            c.arrange(g);
            if (::testing::Test::HasFatalFailure())
                return;
            Platform::LogCapture log;
            g.Disconnect();
            g.Disconnect();  // the handler went with the first
            EXPECT_EQ(std::ranges::count(log.Texts(LogLevel::Info), std::string("OnDisconnected")), 1);
            g.Frames(3);
            const double end = Platform::Time::timeAsDouble();
            EXPECT_FALSE(g.game->HasGameStarted());
            ASSERT_TRUE(g.Until([&] { return g.AlertUp(); }, 200) == c.alert);
            if (c.alert) {
                EXPECT_NEAR((Platform::Time::timeAsDouble() - end) / TestSupport::kFrame, c.alertFrames, 0.5);
                EXPECT_EQ(g.AlertText(), "Error / You were disconnected from the server!");
            }
            ASSERT_TRUE(
                g.Until([&] { return Flow::Loaded(target) && !g.game->SceneManager->IsLoadingBaseScene(); }));
            g.Frames(60);
            EXPECT_EQ(g.builds[target], 1);
            EXPECT_FALSE(Flow::Loaded("ingame"));
            EXPECT_FALSE(Flow::Loaded("room_a"));
            EXPECT_FALSE(Flow::Loaded("Battle_v2"));
            // The next game does not start in a battle that ended with this one.
            EXPECT_FALSE(g.game->UIManager->InBattle());
            EXPECT_EQ(g.Count("Quests.Init(true)"), 1u);
            // The last world-UI call cleared it: nothing stands over the menu.
            EXPECT_EQ(Calls().back(), "Quests.Clear");
            EXPECT_EQ(g.AlertUp(), c.alert);
        }
    }
}

// The game server really goes away while the player stands in a room.
TEST(GameFlowTest, AGameServerThatDropsTheConnectionEndsTheGame) {
    TestPeers::GameServerPeer peer;
    Game g(false);
    g.socket->Connect(peer.Url());
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return g.socket->IsConnected(); }));
    g.game->StartGame();
    ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
    peer.Drop();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !g.game->HasGameStarted(); }));
    ASSERT_TRUE(g.Until([&] { return g.AlertUp(); }, 200));
    EXPECT_EQ(g.AlertText(), "Error / You were disconnected from the server!");
    ASSERT_TRUE(
        g.Until([&] { return Flow::Loaded("mainmenu") && !g.game->SceneManager->IsLoadingBaseScene(); }));
    EXPECT_FALSE(Flow::Loaded("ingame"));
    EXPECT_TRUE(g.AlertUp());
}

// The connection can end after the authentication answer and before the game starts (while the menu
// plays its way out): the start sees it ended, and the game ends as for any lost connection.
TEST(GameFlowTest, AConnectionThatEndedBeforeTheStartEndsTheGame) {
    TestPeers::GameServerPeer peer;
    Game g(false);
    g.socket->Connect(peer.Url());
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return g.socket->IsConnected(); }));
    peer.Drop();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !g.socket->IsConnected(); }));
    g.Frames(2);
    g.game->StartGame();
    ASSERT_TRUE(g.Until([&] { return !g.game->HasGameStarted(); }, 200));
    ASSERT_TRUE(g.Until([&] { return g.AlertUp(); }, 400));
    EXPECT_EQ(g.AlertText(), "Error / You were disconnected from the server!");
    ASSERT_TRUE(
        g.Until([&] { return Flow::Loaded("mainmenu") && !g.game->SceneManager->IsLoadingBaseScene(); }));
    EXPECT_FALSE(Flow::Loaded("ingame"));
    EXPECT_FALSE(Flow::Loaded("room_a"));
}

// Standing the world UI and clearing it run their parts in a fixed order.
TEST(GameFlowTest, InitAndClearTheWorldUIInOrder) {
    Game g(false);
    g.game->StartGame();
    ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
    const std::vector<std::string> start{"Quests.Init(true)",  "Interactions.Init", "Movement.On",
                                         "Challenge.Init",     "HUD.Init",          "Interactions.Init",
                                         "Quests.Init(false)", "Dialogue.Init"};
    EXPECT_EQ(Calls(), start);

    Calls().clear();
    g.game->LoadGameLevel("room_b");
    ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
    const std::vector<std::string> change{"Challenge.Clear",    "HUD.Clear",    "Interactions.Clear",
                                          "Dialogue.Clear",     "Quests.Clear", "Movement.On",
                                          "Challenge.Init",     "HUD.Init",     "Interactions.Init",
                                          "Quests.Init(false)", "Dialogue.Init"};
    EXPECT_EQ(Calls(), change);
    EXPECT_TRUE(Flow::Loaded("room_b"));
    EXPECT_FALSE(Flow::Loaded("room_a"));
    EXPECT_TRUE(Flow::Loaded("ingame"));
}

// A battle clears the world UI, shows the battle's UI and covers the world; its end does not clear
// again before standing the world UI in the room.
TEST(GameFlowTest, BattleStartAndEnd) {
    Game g(false);
    g.game->StartGame();
    ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
    Calls().clear();
    g.game->StartBattle();
    ASSERT_TRUE(g.Until([&] { return g.game->UIManager->InBattle(); }));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Movement.Off", "Challenge.Clear", "HUD.Clear", "Interactions.Clear",
                                        "Dialogue.Clear", "Quests.Clear", "Battle.ShowUI"}));
    EXPECT_TRUE(g.game->UIManager->IsUIOverlayed());
    EXPECT_TRUE(Flow::Loaded("Battle_v2"));
    EXPECT_TRUE(Flow::Loaded("ingame"));

    Calls().clear();
    g.game->EndBattle();
    ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
    EXPECT_EQ(Calls().front(), "Movement.On");
    EXPECT_FALSE(g.game->UIManager->InBattle());
    EXPECT_FALSE(g.game->UIManager->IsUIOverlayed());
    EXPECT_TRUE(Flow::Loaded("room_a"));
    EXPECT_FALSE(Flow::Loaded("Battle_v2"));
}

// Clearing the world UI closes every menu screen that is open and drops one asked for a moment ago,
// whether the clear comes from a battle, a room change or the game's end.
TEST(GameFlowTest, ClearingTheWorldUIClosesMenuScreensAndDropsDelayedOnes) {
    const std::vector<std::function<void(GameManager&)>> clears = {
        [](GameManager& game) { game.StartBattle(); },
        [](GameManager& game) { game.LoadGameLevel("room_b"); },
    };
    for (std::size_t i = 0; i < clears.size(); ++i) {
        SCOPED_TRACE(i);
        Game g(false);
        g.game->StartGame();
        ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
        auto& scenes = *g.game->SceneManager;
        scenes.LoadOverlayScene("Settings", 0);
        scenes.LoadOverlayScene("Quest", 0);
        ASSERT_TRUE(g.Until([&] { return Flow::Loaded("Settings") && Flow::Loaded("Quest"); }));
        scenes.LoadOverlayScene("Store", 0.5f);
        clears[i](*g.game);
        g.Frames(60);
        EXPECT_FALSE(Flow::Loaded("Settings"));
        EXPECT_FALSE(Flow::Loaded("Quest"));
        EXPECT_FALSE(Flow::Loaded("Store"));
        EXPECT_FALSE(scenes.HasOverlay("Quest"));
        EXPECT_FALSE(scenes.HasDelayedOverlayLoads());
        EXPECT_TRUE(Flow::Loaded("ingame"));
    }
}

// The room the server names does not come up: the start stops, the game ends into the menu, and the
// alert names the room.
TEST(GameFlowTest, AFailedRoomEndsTheGameWithAnAlert) {
    Game g(false, "room_unknown");
    Platform::LogCapture log;
    g.game->StartGame();
    ASSERT_TRUE(g.Until([&] { return g.AlertUp(); }, 1200));
    EXPECT_FALSE(g.game->HasGameStarted());
    EXPECT_EQ(g.AlertText(), "Error / The scene room_unknown could not be loaded!");
    EXPECT_EQ(g.ui->alertOkBtn->GetComponentInChildren<Platform::UI::Text>()->text(), "Close");
    ASSERT_TRUE(
        g.Until([&] { return Flow::Loaded("mainmenu") && !g.game->SceneManager->IsLoadingBaseScene(); }));
    EXPECT_FALSE(Flow::Loaded("ingame"));
    EXPECT_EQ(g.Count("HUD.Init"), 0u);
}

// A scene of the game that does not come up ends the game once, with the alert naming it. The socket
// that the menu then closes was not lost: no "disconnected" alert replaces the scene's.
TEST(GameFlowTest, AFailedSceneEndsTheGameOnceAndTheClosedSocketRaisesNoSecondAlert) {
    struct Case {
        std::string name;
        std::string room;  // the player's room
        std::function<void(Game&)> fail;
        std::string scene;  // the one the alert names
    };
    const auto standing = [](Game& g) {
        g.game->StartGame();
        ASSERT_TRUE(g.Until([&] { return g.Standing(); }));
    };
    const std::vector<Case> cases{
        {"the room at the start", "room_unknown", [](Game& g) { g.game->StartGame(); }, "room_unknown"},
        {"the world UI at the start", "room_a",
         [](Game& g) {
             g.source->failing.insert("ingame");
             g.game->StartGame();
         },
         "ingame"},
        {"the room of a room change", "room_a",
         [&](Game& g) {
             standing(g);
             g.game->LoadGameLevel("room_unknown");
         },
         "room_unknown"},
        {"the battle", "room_a",
         [&](Game& g) {
             g.source->failing.insert("Battle_v2");
             standing(g);
             g.game->StartBattle();
         },
         "Battle_v2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeers::GameServerPeer peer;
        Game g(false, c.room);
        g.socket->Connect(peer.Url());
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return g.socket->IsConnected(); }));
        c.fail(g);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(g.Until([&] { return g.AlertUp(); }, 1200));
        const std::string alert = "Error / The scene " + c.scene + " could not be loaded!";
        EXPECT_EQ(g.AlertText(), alert);
        ASSERT_TRUE(
            g.Until([&] { return Flow::Loaded("mainmenu") && !g.game->SceneManager->IsLoadingBaseScene(); }));

        // The menu closes the connection it finds open.
        g.socket->Disconnect();
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return !g.socket->IsConnected(); }));
        g.Seconds(5.0);
        EXPECT_TRUE(g.AlertUp());
        EXPECT_EQ(g.AlertText(), alert);
        EXPECT_FALSE(g.game->HasGameStarted());
        EXPECT_EQ(g.builds["mainmenu"], 1);
    }
}

// Without a configuration the boot warns once, hides the console and goes on with the managers.
TEST(GameFlowTest, InitWithoutAppConfGoesOn) {
    ShellTest::ShellFolders folders;
    NotificationScene::Register();
    GameManager* game = GameManager::Instance();
    auto& console = Platform::GameObject::Create("Debug Console");
    game->debugConsole = &console;
    game->appConf = nullptr;
    Platform::LogCapture log;
    bool done = false;
    game->StartCoroutine(Flow::Then(game->Init(), done));
    for (int i = 0; i < 30 && !done; ++i)
        folders.Engine().Step(TestSupport::kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(std::ranges::count(log.Texts(LogLevel::Warning), std::string("App conf is null!!!!")), 1);
    EXPECT_FALSE(console.ActiveSelf());
    EXPECT_TRUE(Flow::Loaded("Notification"));
}

}  // namespace
}  // namespace FlowTest
