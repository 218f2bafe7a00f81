// A logged-in player in their room, over the loopback game server running the room script, frame by
// frame: the room enters, the server spawns the player and player 7, 7 walks and is drawn 0.21 s behind,
// leaves, the local avatar's own moves reach the server, and next to a character the interaction key
// starts its dialogue.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backend/data/AuthResult.h"
#include "backend/data/BattleInfo.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/content/Content.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "shell/DialogueUIControl.h"
#include "shell/InteractionUIControl.h"
#include "tests/peers/GameServerPeer.h"
#include "tests/peers/RoomScript.h"
#include "tests/shell/FlowFixture.h"
#include "world/AvatarTemplate.h"
#include "world/Npc.h"
#include "world/Room.h"
#include "world/RoomScene.h"

namespace WorldTest {
namespace {

namespace D = Backend::Gloamkin::Data;
using namespace std::chrono_literals;

constexpr std::int32_t kLocal = 1;
constexpr std::int32_t kOther = 7;

// The interaction list: its labels and the interaction key it was handed.
struct KeyList : Platform::Component, Harrowlane::Core::Managers::InteractionUIControl {
    std::vector<std::string> labels;
    std::function<void()> key;
    void Init(std::function<void()> keyDown) override { key = std::move(keyDown); }
    void AddInteractableObjectUI(const std::string&, const std::string& text,
                                 std::function<void()>) override {
        labels.push_back(text);
    }
    void RemoveInteractableObjectUI(const std::string&) override {}
    void Enable(bool) override {}
    void Clear() override { labels.clear(); }
};
// The dialogue box as far as the room sees it: a dialogue starting turns its character to the player.
struct TurningDialogue : Platform::Component, Harrowlane::Core::Managers::DialogueUIControl {
    std::vector<std::string> started;
    void Init() override {}
    void Clear() override {}
    void StartDialogue(Harrowlane::Core::Managers::NpcControl& npc) override {
        const std::string id = dynamic_cast<Level::Npc&>(npc).Config.Id;
        started.push_back(id);
        if (Test::Room* room = Test::Room::Current()) {
            room->CacheNPCs();
            room->NPCLookAtPlayer(id);
        }
    }
};

class Client : public FlowTest::Flow {
public:
    explicit Client(TestPeers::RoomScript& script) : script(script) {
        Platform::SceneManager::Register(
            "ingame",
            [](Platform::Scene) {
                auto& go = Platform::GameObject::Create("World UI");
                go.AddComponent<FlowTest::FakeHUD>();
                go.AddComponent<FlowTest::FakeChallenge>();
                go.AddComponent<TurningDialogue>();
                go.AddComponent<KeyList>();
            },
            true);
        auto& backend = Platform::GameObject::Create("Backend");
        socket = &backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        RoomScene::Register("room_a");
        RoomScene::Register("room_b");
        EXPECT_TRUE(Platform::Content::LoadCatalog(
            R"({"entries":[{"address":"Assets/TempStuff/Player.prefab","kind":"template"}]})", "test"));
    }

    bool Until(const std::function<bool()>& done, int max = 900) {
        for (int i = 0; i < max && !done(); ++i)
            Frames(1);
        return done();
    }
    // Frames that leave the clock where it is, until what the network brings has arrived.
    bool UntilArrived(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            source->Tick();
            Engine().Step(0.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    static Test::Room* Room() { return Test::Room::Current(); }
    static PlayerController* Avatar(std::int32_t id) { return Room() ? Room()->Player(id) : nullptr; }

    TestPeers::RoomScript& script;
    Backend::Net::SocketClient* socket = nullptr;
};

TEST(WorldEndToEndTest, APlayerSeesAnotherWalkAndLeaveAndSendsTheirOwnMoves) {
    TestPeers::GameServerPeer peer;
    TestPeers::RoomScript script(peer);
    script.SetLocalPlayer(kLocal, "Wren", {0, 0, 0});
    script.AddPresent(kOther, "Player_7", {3, 0, 3});
    Client c(script);

    // Logged in: the server's answer names the player and the room.
    c.StartIn("mainmenu");
    c.socket->Connect(peer.Url());
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return c.socket->IsConnected(); }));
    auto onAuth =
        Backend::Server::Store()->OnAuthResult.Subscribe([](const std::shared_ptr<D::AuthResult>& r) {
            Backend::Server::PlayerInfo() = r->PlayerInfo;
            Backend::Server::PlayerData() = r->PlayerData;
        });
    D::AuthResult answer;
    answer.PlayerInfo = std::make_shared<D::PlayerInfo>();
    answer.PlayerInfo->Id = kLocal;
    answer.PlayerInfo->Name = "Wren";
    answer.PlayerData = std::make_shared<D::PlayerData>();
    answer.PlayerData->RoomId = "room_a";
    answer.GameVersion = "1.0.0";
    script.Push(answer);
    ASSERT_TRUE(TestSupport::FramesUntil([] { return Backend::Server::PlayerData() != nullptr; }));

    // Play: the room scene comes up and asks to enter its room.
    c.game->StartGame();
    ASSERT_TRUE(c.Until([&] { return FlowTest::Flow::Loaded("room_a") && Client::Room(); }));
    // Its first frame sends the request: frames run while it travels.
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !script.EnteredRooms().empty(); }));
    EXPECT_EQ(script.EnteredRooms(), (std::vector<std::string>{"room_a"}));

    // The server spawns the player and player 7.
    ASSERT_TRUE(c.UntilArrived([] { return Client::Avatar(kLocal) && Client::Avatar(kOther); }));
    PlayerController* local = Client::Avatar(kLocal);
    PlayerController* other = Client::Avatar(kOther);
    EXPECT_TRUE(local->IsControlled());
    EXPECT_FALSE(other->IsControlled());
    EXPECT_EQ(other->Name(), "Player_7");
    EXPECT_EQ(other->namePlateUI->nameText->text(), "Player_7");
    EXPECT_EQ(other->GetTransform().Position(), glm::vec3(3, 0, 3));
    EXPECT_EQ(c.game->PlayerController(), local);
    c.Until([&] { return !c.game->SceneManager->IsLoadingBaseScene(); });

    // Player 7 walks one unit along x every 0.1 s; each position arrives on the clock's tenth.
    const double t0 = Platform::Time::timeAsDouble();
    std::vector<glm::vec3> drawn;  // where 7 stands each frame, from the fourth snapshot on
    std::vector<double> at;
    for (int i = 0; i < 8; ++i) {
        script.Move(kOther, {3.0f + static_cast<float>(i), 0, 3}, 90);
        ASSERT_TRUE(c.UntilArrived([&] { return other->Network()->StateCount() == std::min(i + 1, 20); }));
        for (int f = 0; f < 3; ++f) {
            c.Frames(1);
            if (i >= 3) {
                drawn.push_back(other->GetTransform().Position());
                at.push_back(Platform::Time::timeAsDouble());
            }
        }
    }
    ASSERT_FALSE(drawn.empty());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        // 0.21 s behind, between the snapshots: x = 3 + 10 × (t − 0.21 − t0).
        const double expected = 3.0 + 10.0 * (at[k] - 0.21 - t0);
        EXPECT_NEAR(drawn[k].x, expected, 0.02) << "frame " << k;
        EXPECT_FLOAT_EQ(drawn[k].z, 3.0f);
    }
    EXPECT_TRUE(other->characterController->hasPlayerMoved);

    // It leaves and is gone in that frame.
    script.Leave(kOther);
    ASSERT_TRUE(c.UntilArrived([] { return Client::Avatar(kOther) == nullptr; }));
    EXPECT_EQ(Platform::GameObject::Find("Player_7"), nullptr);

    // The local avatar, moved by the test: a position every fourth frame, none while it stands.
    c.Frames(10);
    const std::size_t before = script.Positions().size();
    glm::vec3 p = local->GetTransform().Position();
    for (int k = 0; k < 12; ++k) {
        p.x += 0.05f;
        local->GetTransform().SetPosition(p);
        c.Frames(1);
    }
    c.Frames(12);
    // Three attempts fall into the walk, and the next one after it reports where the avatar stopped.
    ASSERT_TRUE(script.WaitForPositions(before + 3));
    script.WaitForPositions(before + 4, 200ms);
    const auto sent = script.Positions();
    ASSERT_GE(sent.size(), before + 3);
    for (std::size_t i = before; i + 2 < sent.size(); ++i)
        EXPECT_NEAR(sent[i + 1].Pos.X - sent[i].Pos.X, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(sent.back().Pos.X, p.x);
    // Standing: nothing more.
    c.Frames(24);
    EXPECT_FALSE(script.WaitForPositions(sent.size() + 1, 200ms));

    // The server places the room's character; next to it the interaction key starts its dialogue with
    // movement off, and the character turns to the player.
    auto* keeper = Platform::FindObjectOfType<Level::Npc>();
    ASSERT_NE(keeper, nullptr);
    const std::string keeperId(RoomScene::CharacterId);
    script.PlaceCharacter(keeperId, true, TestPeers::RoomScript::Vec3{-3, 0, 0});
    ASSERT_TRUE(c.UntilArrived([&] { return keeper->GetTransform().Position() == glm::vec3(-3, 0, 0); }));
    auto* list = Platform::FindObjectOfType<KeyList>();
    auto* dialogue = Platform::FindObjectOfType<TurningDialogue>();
    ASSERT_TRUE(list && dialogue);
    EXPECT_TRUE(list->labels.empty());
    local->GetTransform().SetPosition({-2, 0, 0});
    c.Frames(2);
    EXPECT_EQ(list->labels, std::vector<std::string>{"Talk to Keeper"});
    ASSERT_TRUE(list->key);
    EXPECT_TRUE(local->characterController->isPlayerMovementEnabled);
    list->key();
    EXPECT_EQ(dialogue->started, std::vector<std::string>{keeperId});
    EXPECT_FALSE(local->characterController->isPlayerMovementEnabled);
    c.Frames(70);
    EXPECT_LT(Platform::Quaternion::Angle(keeper->GetTransform().Rotation(),
                                          Platform::Quaternion::LookRotation({1, 0, 0})),
              0.01f);
    c.game->UIManager->EndDialouge();

    // The server starts a battle: the battle scene replaces the room; its end brings the room back, which
    // enters again and is spawned anew.
    D::BattleInfo battle;
    battle.Id = "wild-1";
    script.StartBattle(battle);
    ASSERT_TRUE(
        c.Until([&] { return c.game->UIManager->InBattle() && FlowTest::Flow::Loaded("Battle_v2"); }));
    ASSERT_NE(Backend::Server::BattleInfo(), nullptr);
    EXPECT_EQ(Backend::Server::BattleInfo()->Id, std::optional<std::string>("wild-1"));
    script.ClearPresent();
    c.game->EndBattle();
    ASSERT_TRUE(c.Until([&] { return script.EnteredRooms().size() == 2 && Client::Avatar(kLocal); }));
    EXPECT_EQ(script.EnteredRooms().back(), "room_a");

    // A room change: the new room's scene enters its own room.
    script.ChangeRoom("room_b", {1, 0, 1});
    ASSERT_TRUE(
        c.Until([&] { return script.EnteredRooms().size() == 3 && FlowTest::Flow::Loaded("room_b"); }));
    EXPECT_EQ(script.EnteredRooms().back(), "room_b");
    EXPECT_EQ(Backend::Server::PlayerData()->RoomId, std::optional<std::string>("room_b"));
    EXPECT_FALSE(FlowTest::Flow::Loaded("room_a"));
    ASSERT_TRUE(c.Until([&] { return Client::Avatar(kLocal) != nullptr; }));
    EXPECT_EQ(Client::Room()->RoomId, "room_b");

    // The server goes away: the game ends.
    script.Drop();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !c.game->HasGameStarted(); }));
}

}  // namespace
}  // namespace WorldTest
