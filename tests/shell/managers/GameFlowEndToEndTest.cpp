#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "backend/data/AuthResult.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "peers/GameServerPeer.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/NotificationScene.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/Wire.h"

namespace FlowTest {
namespace {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::Managers::AudioManager;
using TestSupport::Encode;

const std::string kMenuMusic(AudioManager::MenuMusicPath);
const std::string kWorldMusic(AudioManager::GameMusicPath);

// The client from its boot: the managers initialised by GameManager::Init over the listed banks, a
// backend object whose socket talks to a real loopback game server, and an avatar in every room.
class Client : public Flow {
public:
    Client() : Flow(false) {
        ListBanks();
        auto& backend = Platform::GameObject::Create("Backend");
        socket = &backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        for (const char* name : {"room_a", "room_b"})
            Platform::SceneManager::Register(
                name,
                [this, name](Platform::Scene) {
                    ++builds[name];
                    Platform::GameObject::Create("Avatar").AddComponent<FakeAvatar>();
                },
                true);
    }

    bool Until(const std::function<bool()>& done, int max = 900) {
        for (int i = 0; i < max && !done(); ++i)
            Frames(1);
        return done();
    }
    bool Standing() const { return !Calls().empty() && Calls().back() == "Dialogue.Init"; }
    bool Settled(const std::string& base) const {
        return Loaded(base) && !game->SceneManager->IsLoadingBaseScene();
    }
    // What the overlay began to show since the last call.
    std::vector<std::string> TakeShown() {
        std::vector<std::string> out;
        for (const auto& s : shown)
            out.push_back(s.what);
        shown.clear();
        return out;
    }
    void Tap(glm::vec2 p) {
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
    }

    Backend::Net::SocketClient* socket = nullptr;
};

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::ranges::find(lines, line) != lines.end();
}

// What a bar label says in a "Bar <fill> <label>" entry.
bool BarSays(const std::vector<std::string>& shown, const std::string& label) {
    return std::ranges::any_of(
        shown, [&](const std::string& s) { return s.starts_with("Bar ") && s.ends_with(" " + label); });
}

// The road of one player: boot, the menu, the world, a battle, a room change, and the game server
// going away, frame by frame.
TEST(GameFlowEndToEndTest, FromTheBootThroughABattleToALostConnection) {
    TestPeers::GameServerPeer peer;
    Client c;
    Platform::Audio::AudioRecorder audio;

    // Boot: the overlay scene, the boot banks in order, the menu music, a first settings file.
    bool booted = false;
    c.game->StartCoroutine(Flow::Then(c.game->Init(), booted));
    ASSERT_TRUE(c.FramesUntilDone(booted, 60));
    c.ui = Platform::FindObjectOfType<NotificationUI>();
    ASSERT_NE(c.ui, nullptr);
    EXPECT_TRUE(Flow::Loaded(std::string(NotificationScene::Name)));
    ASSERT_TRUE(c.Until([&] { return Contains(audio.Lines(), "start " + kMenuMusic); }, 60));
    {
        std::vector<std::string> banks;
        for (const std::string& line : audio.Lines())
            if (line.starts_with("load bank "))
                banks.push_back(line);
        EXPECT_EQ(banks, (std::vector<std::string>{"load bank TitleMusic", "load bank SFX UI",
                                                   "load bank Master", "load bank Master.strings"}));
    }
    const auto settings = ShellTest::ShellFolders::ReadFile(c.SettingsPath());
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(nlohmann::json::parse(*settings, nullptr, false).is_object()) << *settings;
    // The world's banks, as the client loads them after its content download.
    c.game->InitAudio();
    ASSERT_TRUE(c.Until([&] { return Contains(audio.Lines(), "load bank SFX Monster"); }, 60));

    // The main menu, connected, and the server's answer to the login naming the room.
    c.StartIn("mainmenu");
    c.socket->Connect(peer.Url());
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return c.socket->IsConnected(); }));
    // The client can see its connection open before the peer has taken it in: what the peer sends
    // before then goes to nobody.
    ASSERT_TRUE(peer.WaitForConnections(1));
    std::shared_ptr<D::AuthResult> auth;
    auto onAuth =
        Backend::Server::Store()->OnAuthResult.Subscribe([&](const std::shared_ptr<D::AuthResult>& r) {
            // What the login screen keeps of the answer.
            auth = r;
            Backend::Server::PlayerInfo() = r->PlayerInfo;
            Backend::Server::PlayerData() = r->PlayerData;
        });
    D::AuthResult answer;
    answer.PlayerInfo = std::make_shared<D::PlayerInfo>();
    answer.PlayerInfo->HasTfa = false;
    answer.PlayerData = std::make_shared<D::PlayerData>();
    answer.PlayerData->RoomId = "room_a";
    answer.GameVersion = "1.0.0";
    peer.SendBinary(Encode(answer));
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return auth != nullptr; }));
    c.TakeShown();
    audio.Clear();

    // The start: fade, "Loading..." and the bar up to "100%", the room and the world UI.
    c.game->StartGame();
    ASSERT_TRUE(c.Until([&] { return c.Standing() && c.Settled("room_a"); }));
    c.Frames(60);
    {
        const auto shown = c.TakeShown();
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
                  (std::vector<std::string>{"FadeIn", "Hint Loading...", "ShowBar"}));
        EXPECT_TRUE(BarSays(shown, "20%")) << ::testing::PrintToString(shown);
        EXPECT_TRUE(BarSays(shown, "100%")) << ::testing::PrintToString(shown);
        EXPECT_TRUE(Contains(shown, "FadeOut"));
        EXPECT_EQ(shown.back(), "CloseBar");
    }
    EXPECT_TRUE(Flow::Loaded("ingame"));
    EXPECT_FALSE(Flow::Loaded("mainmenu"));
    EXPECT_EQ(c.builds["room_a"], 1);
    EXPECT_EQ(Calls().back(), "Dialogue.Init");
    EXPECT_EQ(audio.Take(),
              (std::vector<std::string>{"stop fade " + kMenuMusic, "set " + kWorldMusic + " MusicControl=1",
                                        "start " + kWorldMusic}));

    // A battle: a fade without the bar, the battle scene over the room, the battle mix of the music.
    Calls().clear();
    c.game->StartBattle();
    ASSERT_TRUE(c.Until([&] { return c.game->UIManager->InBattle(); }));
    c.Frames(60);
    EXPECT_TRUE(Flow::Loaded("Battle_v2"));
    EXPECT_EQ(Calls().back(), "Battle.ShowUI");
    {
        const auto shown = c.TakeShown();
        EXPECT_TRUE(Contains(shown, "FadeIn")) << ::testing::PrintToString(shown);
        EXPECT_FALSE(Contains(shown, "ShowBar")) << ::testing::PrintToString(shown);
    }
    EXPECT_EQ(audio.Take(), (std::vector<std::string>{"set " + kWorldMusic + " MusicControl=0"}));

    // Its end: back in the room with the world UI and the world mix.
    c.game->EndBattle();
    ASSERT_TRUE(c.Until([&] { return c.Standing() && !c.game->UIManager->InBattle(); }));
    c.Frames(60);
    EXPECT_FALSE(Flow::Loaded("Battle_v2"));
    EXPECT_TRUE(Flow::Loaded("room_a"));
    EXPECT_EQ(audio.Take(), (std::vector<std::string>{"set " + kWorldMusic + " MusicControl=1"}));
    c.TakeShown();

    // A room change.
    Calls().clear();
    c.game->LoadGameLevel("room_b");
    ASSERT_TRUE(c.Until([&] { return c.Standing() && c.Settled("room_b"); }));
    c.Frames(60);
    EXPECT_FALSE(Flow::Loaded("room_a"));
    EXPECT_TRUE(Flow::Loaded("ingame"));
    c.TakeShown();
    audio.Clear();

    // The game server drops the connection: the game ends into the menu with fade and bar, the menu
    // music comes back, and 3 s after the end the alert is up.
    peer.Drop();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !c.game->HasGameStarted(); }));
    const double end = Platform::Time::timeAsDouble();
    EXPECT_EQ(audio.Take(), (std::vector<std::string>{"stop fade " + kWorldMusic, "start " + kMenuMusic}));
    ASSERT_TRUE(c.Until([&] { return c.AlertUp(); }, 200));
    EXPECT_NEAR(Platform::Time::timeAsDouble() - end, 3.0, 2 * TestSupport::kFrame);
    EXPECT_EQ(c.AlertText(), "Error / You were disconnected from the server!");
    EXPECT_EQ(c.ui->alertOkBtn->GetComponentInChildren<Platform::UI::Text>(true)->text(), "Close");
    ASSERT_TRUE(c.Until([&] { return c.Settled("mainmenu"); }));
    c.Frames(60);
    {
        const auto shown = c.TakeShown();
        EXPECT_TRUE(Contains(shown, "FadeIn")) << ::testing::PrintToString(shown);
        EXPECT_TRUE(Contains(shown, "ShowBar")) << ::testing::PrintToString(shown);
        EXPECT_TRUE(BarSays(shown, "100%")) << ::testing::PrintToString(shown);
    }
    EXPECT_FALSE(Flow::Loaded("ingame"));
    EXPECT_FALSE(Flow::Loaded("room_b"));
    EXPECT_EQ(c.builds["mainmenu"], 1);
    EXPECT_TRUE(c.AlertUp());

    // A tap on the centre of the alert's button closes it.
    const Platform::Rect button = c.ui->alertOkBtn->GetComponent<Platform::UI::RectTransform>()->ScreenRect();
    c.Tap(Platform::UI::Center(button));
    EXPECT_FALSE(c.AlertUp());
}

}  // namespace
}  // namespace FlowTest
