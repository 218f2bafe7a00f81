// A logged-in player in their room, over the loopback game server running the room script, frame by
// frame: the room enters, the server spawns the player and player 7, 7 walks and is drawn 0.21 s behind,
// leaves, the local avatar's own moves reach the server, and next to a character the interaction key
// starts its dialogue. With the joystick on the HUD, the avatar walks along the follow camera, a drag
// turns it, and the avatar walks up to the character, whose dialogue zooms the camera in and out.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/data/AuthResult.h"
#include "backend/data/BattleInfo.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"
#include "platform/content/Content.h"
#include "platform/engine/Input.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Vector3.h"
#include "shell/controls/DialogueUIControl.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/controls/InteractionUIControl.h"
#include "shell/controls/NpcControl.h"
#include "shell/managers/SettingsManager.h"
#include "tests/support/FlowFixture.h"
#include "world/characters/Npc.h"
#include "world/control/ExampleCharacterCamera.h"
#include "world/control/MobileInputController.h"
#include "world/room/AvatarTemplate.h"
#include "world/room/Room.h"
#include "world/room/RoomScene.h"

namespace WorldTest {
namespace {

namespace D = Backend::Gloamkin::Data;
using namespace std::chrono_literals;

constexpr std::int32_t kLocal = 1;
constexpr std::int32_t kOther = 7;

// The interaction list: the labels of the things in range, in order, and the interaction key it was
// handed, which the F key invokes as the list does.
struct KeyList : Platform::Component, Harrowlane::Core::Managers::InteractionUIControl {
    std::vector<std::pair<std::string, std::string>> listed;  // id, label
    std::function<void()> key;
    void Update() override {
        if (key && Platform::Input::GetKeyDown(Platform::KeyCode::F))
            key();
    }
    void Init(std::function<void()> keyDown) override { key = std::move(keyDown); }
    void AddInteractableObjectUI(const std::string& id, const std::string& text,
                                 std::function<void()>) override {
        listed.emplace_back(id, text);
    }
    void RemoveInteractableObjectUI(const std::string& id) override {
        std::erase_if(listed, [&](const auto& entry) { return entry.first == id; });
    }
    void Enable(bool) override {}
    void Clear() override { listed.clear(); }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& entry : listed)
            out.push_back(entry.second);
        return out;
    }
};
// The dialogue box as far as the room sees it: a dialogue starting turns its character to the player and
// zooms the local avatar's follow camera in; closing the box lets the camera go back and ends the
// dialogue.
struct TalkBox : Platform::Component, Harrowlane::Core::Managers::DialogueUIControl {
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
        if (ExampleCharacterCamera* camera = FollowCamera())
            camera->SetCameraZoomDialogue();
    }
    void Close() {
        if (ExampleCharacterCamera* camera = FollowCamera())
            camera->ClearCameraZoomDistance();
        Harrowlane::Core::Managers::GameManager::Instance()->UIManager->EndDialouge();
    }
    static ExampleCharacterCamera* FollowCamera() {
        auto* local = dynamic_cast<::PlayerController*>(
            Harrowlane::Core::Managers::GameManager::Instance()->PlayerController());
        return local && local->examplePlayer ? local->examplePlayer->CharacterCamera.Get() : nullptr;
    }
};
// A HUD with the on-screen joystick, bound as the HUD binds it: its Init gives the local avatar's
// controller the joystick.
struct WalkHUD : Platform::Component, Harrowlane::Core::Managers::HUDUIControl {
    MobileInputController* joystick = nullptr;
    void Awake() override { joystick = &GetGameObject().AddComponent<MobileInputController>(); }
    void UpdateJoystick(bool) override {}
    void Init() override {
        auto* local = dynamic_cast<::PlayerController*>(
            Harrowlane::Core::Managers::GameManager::Instance()->PlayerController());
        if (local)
            local->characterController->mobileControls = joystick;
    }
    void Clear() override { joystick->Clear(); }
    void EnableUI(bool) override {}
};

// The world UI the "ingame" scene builds: the given HUD, the challenge prompt, the dialogue box and the
// interaction list.
template <class HUD>
void WorldUI(Platform::GameObject& go) {
    go.AddComponent<HUD>();
    go.AddComponent<FlowTest::FakeChallenge>();
    go.AddComponent<TalkBox>();
    go.AddComponent<KeyList>();
}

class Client : public FlowTest::Flow {
public:
    explicit Client(TestPeers::RoomScript& script,
                    void (*worldUI)(Platform::GameObject&) = &WorldUI<FlowTest::FakeHUD>)
        : script(script) {
        Platform::SceneManager::Register(
            "ingame", [worldUI](Platform::Scene) { worldUI(Platform::GameObject::Create("World UI")); },
            true);
        auto& backend = Platform::GameObject::Create("Backend");
        socket = &backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        RoomScene::Register("room_a");
        RoomScene::Register("room_b");
        EXPECT_TRUE(Platform::Content::LoadCatalog(
            R"({"entries":[{"address":"Assets/TempStuff/Player.prefab","kind":"template"}]})", "test"));
    }

    // On the main menu, connected to the peer.
    bool Connect(TestPeers::GameServerPeer& peer) {
        StartIn("mainmenu");
        socket->Connect(peer.Url());
        return TestSupport::FramesUntil([&] { return socket->IsConnected(); });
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
    // The interaction key pressed for one frame, then let go.
    void PressInteractionKey() {
        Platform::Input::Feed().Press(Platform::KeyCode::F);
        Frames(1);
        Platform::Input::Feed().Release(Platform::KeyCode::F);
        Frames(1);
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
    ASSERT_TRUE(c.Connect(peer));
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
    auto* dialogue = Platform::FindObjectOfType<TalkBox>();
    ASSERT_TRUE(list && dialogue);
    EXPECT_TRUE(list->listed.empty());
    local->GetTransform().SetPosition({-2, 0, 0});
    c.Frames(2);
    EXPECT_EQ(list->Labels(), std::vector<std::string>{"Talk to Keeper"});
    ASSERT_TRUE(list->key);
    EXPECT_TRUE(local->characterController->isPlayerMovementEnabled);
    c.PressInteractionKey();
    EXPECT_EQ(dialogue->started, std::vector<std::string>{keeperId});
    EXPECT_FALSE(local->characterController->isPlayerMovementEnabled);
    c.Frames(70);
    EXPECT_LT(Platform::Quaternion::Angle(keeper->GetTransform().Rotation(),
                                          Platform::Quaternion::LookRotation({1, 0, 0})),
              0.01f);
    dialogue->Close();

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
    // The scene change runs on the clock; the entry and the spawn travel, with the clock held.
    ASSERT_TRUE(c.Until([&] { return FlowTest::Flow::Loaded("room_a") && Client::Room(); }));
    ASSERT_TRUE(c.UntilArrived([&] { return script.EnteredRooms().size() == 2 && Client::Avatar(kLocal); }));
    EXPECT_EQ(script.EnteredRooms().back(), "room_a");

    // A room change: the new room's scene enters its own room.
    script.ChangeRoom("room_b", {1, 0, 1});
    ASSERT_TRUE(c.Until([&] { return FlowTest::Flow::Loaded("room_b") && Client::Room(); }));
    ASSERT_TRUE(c.UntilArrived([&] { return script.EnteredRooms().size() == 3; }));
    EXPECT_EQ(script.EnteredRooms().back(), "room_b");
    EXPECT_EQ(Backend::Server::PlayerData()->RoomId, std::optional<std::string>("room_b"));
    EXPECT_FALSE(FlowTest::Flow::Loaded("room_a"));
    ASSERT_TRUE(c.UntilArrived([&] { return Client::Avatar(kLocal) != nullptr; }));
    EXPECT_EQ(Client::Room()->RoomId, "room_b");

    // The server goes away: the game ends.
    script.Drop();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !c.game->HasGameStarted(); }));
}

float Yaw(const glm::vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}

TEST(WorldEndToEndTest, TheJoystickWalksTheAvatarAlongTheCameraADragTurnsItAndADialogueZoomsIn) {
    TestPeers::GameServerPeer peer;
    TestPeers::RoomScript script(peer);
    script.SetLocalPlayer(kLocal, "Wren", {0, 0, 0});
    Client c(script, &WorldUI<WalkHUD>);
    ASSERT_TRUE(c.Connect(peer));
    Backend::Server::PlayerInfo() = std::make_shared<D::PlayerInfo>();
    Backend::Server::PlayerInfo()->Id = kLocal;
    Backend::Server::PlayerInfo()->Name = "Wren";
    Backend::Server::PlayerData() = std::make_shared<D::PlayerData>();
    Backend::Server::PlayerData()->RoomId = "room_a";
    c.game->StartGame();
    ASSERT_TRUE(c.Until([&] { return FlowTest::Flow::Loaded("room_a") && Client::Room(); }));
    ASSERT_TRUE(c.UntilArrived([] { return Client::Avatar(kLocal) != nullptr; }));
    c.Until([&] { return !c.game->SceneManager->IsLoadingBaseScene(); });
    PlayerController* local = Client::Avatar(kLocal);
    ASSERT_TRUE(c.Until([] { return Platform::FindObjectOfType<WalkHUD>() != nullptr; }));
    auto* hud = Platform::FindObjectOfType<WalkHUD>();
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(local->characterController->mobileControls.Get(), hud->joystick);
    auto* rig = Platform::FindObjectOfType<ExampleCharacterCamera>();
    ASSERT_NE(rig, nullptr);
    Platform::Transform& view = Platform::GameObject::FindWithTag("MainCamera")->GetTransform();
    c.Frames(10);
    // The rendering camera sits where the follow camera's rig is, the default distance behind.
    EXPECT_LT(glm::distance(view.Position(), rig->GetTransform().Position()), 1e-3f);
    EXPECT_NEAR(rig->CurrentDistance(), 6.0f, 1e-3f);

    // Held forward for 24 frames: it walks along the camera's forward, a position every fourth frame.
    const auto walk = [&](int frames) {
        const glm::vec3 forward = Platform::Vector3::Normalize(
            Platform::Vector3::ProjectOnPlane(rig->GetTransform().Forward(), {0, 1, 0}));
        const glm::vec3 from = local->GetTransform().Position();
        const std::size_t before = script.Positions().size();
        hud->joystick->PointPosition = {0, 1};
        c.Frames(frames);
        hud->joystick->Clear();
        c.Frames(2);
        const glm::vec3 moved = local->GetTransform().Position() - from;
        EXPECT_GT(glm::length(moved), 3.0f);
        EXPECT_NEAR(Yaw(moved), Yaw(forward), 1.0f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
        // An attempt every fourth frame: six fall into the walk, up to two more into its slowing down.
        EXPECT_TRUE(script.WaitForPositions(before + 6));
        c.Frames(24);
        EXPECT_FALSE(script.WaitForPositions(before + 9, 200ms));
        const auto sent = script.Positions();
        EXPECT_GE(sent.size(), before + 6);
        EXPECT_LE(sent.size(), before + 8);
        // At full speed (5 a second), four frames apart: the motor's six or seven fixed steps of 0.02 s
        // in them make 0.6 or 0.7 units, and never more (not every fifth frame).
        float widest = 0;
        for (std::size_t i = before + 1; i < sent.size(); ++i) {
            const glm::vec3 a{sent[i - 1].Pos.X, sent[i - 1].Pos.Y, sent[i - 1].Pos.Z};
            const glm::vec3 b{sent[i].Pos.X, sent[i].Pos.Y, sent[i].Pos.Z};
            widest = std::max(widest, glm::distance(a, b));
        }
        EXPECT_GT(widest, 0.59f);
        EXPECT_LT(widest, 0.71f);
        return forward;
    };
    const glm::vec3 firstForward = walk(24);
    // Standing: nothing.
    const std::size_t standing = script.Positions().size();
    c.Frames(24);
    EXPECT_FALSE(script.WaitForPositions(standing + 1, 200ms));

    // A finger on the world dragged 15 pixels right for 3 frames turns the camera by 45° × sensitivity.
    const float yawBefore = Yaw(rig->PlanarDirection);
    using Platform::TouchPhase;
    Platform::Input::Feed().touches = {{3, TouchPhase::Began, {900, 500}, {0, 0}}};
    c.Frames(1);
    for (int i = 0; i < 3; ++i) {
        Platform::Input::Feed().touches = {{3, TouchPhase::Moved, {915.0f + 15 * i, 500}, {15, 0}}};
        c.Frames(1);
    }
    Platform::Input::Feed().touches = {{3, TouchPhase::Ended, {945, 500}, {0, 0}}};
    c.Frames(2);
    const float turned = Yaw(rig->PlanarDirection) - yawBefore;
    EXPECT_NEAR(turned, 45.0f * c.game->SettingsManager->CameraSensitivity(), 0.5f);
    EXPECT_LT(glm::distance(view.Position(), rig->GetTransform().Position()), 1e-3f);
    // Walking forward now follows the turned camera.
    const glm::vec3 secondForward = walk(24);
    EXPECT_NEAR(Yaw(secondForward) - Yaw(firstForward), turned, 1.0f);

    // The server places the room's character four units ahead along the camera's forward; held forward,
    // the joystick walks the avatar into its reach and the interaction list offers to talk to it.
    auto* keeper = Platform::FindObjectOfType<Level::Npc>();
    auto* list = Platform::FindObjectOfType<KeyList>();
    auto* box = Platform::FindObjectOfType<TalkBox>();
    ASSERT_TRUE(keeper && list && box);
    const glm::vec3 spot = local->GetTransform().Position() + 4.0f * secondForward;
    const std::string keeperId(RoomScene::CharacterId);
    script.PlaceCharacter(keeperId, true, TestPeers::RoomScript::Vec3{spot.x, 0, spot.z});
    ASSERT_TRUE(c.UntilArrived([&] {
        return glm::distance(keeper->GetTransform().Position(), glm::vec3(spot.x, 0, spot.z)) < 1e-3f;
    }));
    c.Frames(2);
    EXPECT_TRUE(list->listed.empty());
    hud->joystick->PointPosition = {0, 1};
    ASSERT_TRUE(c.Until([&] { return !list->listed.empty(); }, 120));
    hud->joystick->Clear();
    c.Frames(24);
    EXPECT_EQ(list->Labels(), std::vector<std::string>{"Talk to Keeper"});
    EXPECT_LT(glm::distance(local->GetTransform().Position(), keeper->GetTransform().Position()), 4.0f);
    EXPECT_NEAR(rig->CurrentDistance(), 6.0f, 1e-2f);

    // The interaction key starts its dialogue: the camera eases in to 5 and back out to 6 when the box
    // closes; no walking meanwhile.
    c.PressInteractionKey();
    EXPECT_EQ(box->started, std::vector<std::string>{keeperId});
    EXPECT_FALSE(local->characterController->isPlayerMovementEnabled);
    hud->joystick->PointPosition = {0, 1};
    const glm::vec3 still = local->GetTransform().Position();
    c.Frames(60);
    EXPECT_NEAR(rig->CurrentDistance(), 5.0f, 1e-2f);
    EXPECT_LT(glm::distance(local->GetTransform().Position(), still), 1e-3f);
    hud->joystick->Clear();
    box->Close();
    EXPECT_TRUE(local->characterController->isPlayerMovementEnabled);
    c.Frames(60);
    EXPECT_NEAR(rig->CurrentDistance(), 6.0f, 1e-2f);
}

}  // namespace
}  // namespace WorldTest
