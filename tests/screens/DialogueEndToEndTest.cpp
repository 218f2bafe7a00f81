// A logged-in player in their room with the real world UI, over the loopback game server running the
// room script, frame by frame: next to the room's character its button is listed; the interaction key
// opens the dialogue box, which asks the server for the page; the page types out and confirms move it
// on; the answers fade and the choice goes out; the next page's line starts a quest, which gets its
// tracker row, and its last line, tagged with the keeper's shop, ends the dialogue and opens "Store"
// with the shop to show.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/data/AuthResult.h"
#include "backend/data/GetNpcDialog.h"
#include "backend/data/NpcDialog.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/data/SelectDialogOption.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"
#include "platform/content/Content.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DialogueUI.h"
#include "screens/InGameScene.h"
#include "screens/InteractionUI.h"
#include "tests/support/FlowFixture.h"
#include "world/characters/Npc.h"
#include "world/room/PlayerController.h"
#include "world/room/Room.h"
#include "world/room/RoomScene.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

constexpr std::int32_t kLocal = 1;

std::shared_ptr<D::DialogLine> Line(std::string text, Texts tags = {}) {
    auto line = std::make_shared<D::DialogLine>();
    line->Text = std::move(text);
    line->Tags = std::move(tags);
    return line;
}

class Client : public FlowTest::Flow {
public:
    explicit Client(TestPeers::RoomScript& script) : script(script) {
        Platform::Camera::SetScreenSize({1920, 1080});
        InGameScene::Register();
        auto& backend = Platform::GameObject::Create("Backend");
        socket = &backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        RoomScene::Register("room_a");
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
    void Key(Platform::KeyCode key) {
        Platform::Input::Feed().Press(key);
        Frames(1);
        Platform::Input::Feed().Release(key);
        Frames(1);
    }
    void TapOn(const char* name) {
        const glm::vec2 p = Platform::UI::Center(
            Platform::GameObject::Find(name)->GetComponent<Platform::UI::RectTransform>()->ScreenRect());
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches.clear();
    }
    static bool Shown(const char* name) {
        Platform::GameObject* object = Platform::GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }
    static Texts Rows() {
        Texts rows;
        for (Platform::Transform* row : Platform::GameObject::Find("QuestTracker")->GetTransform().Children())
            if (row->GetGameObject().ActiveSelf())
                rows.push_back(row->GetGameObject().GetComponentInChildren<Platform::UI::Text>()->text());
        return rows;
    }

    TestPeers::RoomScript& script;
    Backend::Net::SocketClient* socket = nullptr;
};

TEST(DialogueEndToEndTest, TheKeeperTalksStartsAQuestAndOpensTheShop) {
    TestPeers::GameServerPeer peer;
    TestPeers::RoomScript script(peer);
    script.SetLocalPlayer(kLocal, "Wren", {0, 0, 0});
    const std::string keeperId(RoomScene::CharacterId);
    script.SetRule<D::GetNpcDialog>([](const D::GetNpcDialog& r) {
        D::NpcDialog page(r.NpcId.value_or(""));
        page.Lines = {Line("Keeper: Hello there, traveller"), Line("Keeper: Will you help me?")};
        page.Options = {"Yes", "No"};
        return TestPeers::RoomScript::Answers(page);
    });
    script.SetRule<D::SelectDialogOption>([](const D::SelectDialogOption& r) {
        auto task = Line("Keeper: Then find my well");
        auto event = std::make_shared<D::QuestEvent>();
        event->StartQuest = std::make_shared<D::QuestData>("q-well", "quest_well");
        event->StartQuest->StoryVars = R"({"title": "^Find the well", "type": "^Story"})";
        task->Events = {event};
        D::NpcDialog page(r.NpcId.value_or(""));
        page.Lines = {task, Line("", {"SHOP:keeper"})};
        return TestPeers::RoomScript::Answers(page);
    });
    Client c(script);

    // Logged in, in the room, spawned, with the world UI over it.
    c.StartIn("mainmenu");
    c.socket->Connect(peer.Url());
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return c.socket->IsConnected(); }));
    D::AuthResult answer;
    answer.PlayerInfo = std::make_shared<D::PlayerInfo>();
    answer.PlayerInfo->Id = kLocal;
    answer.PlayerInfo->Name = "Wren";
    answer.PlayerData = std::make_shared<D::PlayerData>();
    answer.PlayerData->RoomId = "room_a";
    answer.GameVersion = "1.0.0";
    auto onAuth =
        Backend::Server::Store()->OnAuthResult.Subscribe([](const std::shared_ptr<D::AuthResult>& r) {
            Backend::Server::PlayerInfo() = r->PlayerInfo;
            Backend::Server::PlayerData() = r->PlayerData;
        });
    script.Push(answer);
    ASSERT_TRUE(TestSupport::FramesUntil([] { return Backend::Server::PlayerData() != nullptr; }));
    c.game->StartGame();
    ASSERT_TRUE(c.Until([&] { return FlowTest::Flow::Loaded("room_a") && ::Test::Room::Current(); }));
    ASSERT_TRUE(c.UntilArrived([] { return ::Test::Room::Current()->Player(kLocal) != nullptr; }));
    ASSERT_TRUE(c.Until(
        [&] { return !c.game->SceneManager->IsLoadingBaseScene() && FlowTest::Flow::Loaded("ingame"); }));
    PlayerController* local = ::Test::Room::Current()->Player(kLocal);
    auto* box = Platform::FindObjectOfType<DialogueUI>();
    ASSERT_NE(box, nullptr);

    // The keeper placed by the server; next to it, its button is listed.
    auto* keeper = Platform::FindObjectOfType<Level::Npc>();
    ASSERT_NE(keeper, nullptr);
    script.PlaceCharacter(keeperId, true, TestPeers::RoomScript::Vec3{-3, 0, 0});
    ASSERT_TRUE(c.UntilArrived([&] { return keeper->GetTransform().Position() == glm::vec3(-3, 0, 0); }));
    local->GetTransform().SetPosition({-2, 0, 0});
    ASSERT_TRUE(c.Until([] { return Client::Shown("InteractionButton_keeper"); }, 30))
        << (Platform::GameObject::Find("InteractionButton_keeper") ? "hidden" : "not listed");

    // The interaction key: the box opens, movement stops, the page is asked for.
    c.Key(Platform::KeyCode::F);
    EXPECT_TRUE(box->IsDialogueActive());
    EXPECT_EQ(box->Npc(), keeper);
    EXPECT_TRUE(Client::Shown("DialogueMsgButton"));
    EXPECT_FALSE(Client::Shown("InteractionList"));
    EXPECT_FALSE(local->characterController->isPlayerMovementEnabled);
    ASSERT_TRUE(script.WaitForRequests(1));
    const auto asked = script.RequestsOf<D::GetNpcDialog>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].NpcId, std::optional<std::string>(keeperId));

    // The page types out, then confirms move it on to the answers.
    ASSERT_TRUE(c.UntilArrived([&] { return box->Page() != nullptr; }));
    EXPECT_EQ(box->NpcName->text(), "Keeper");
    EXPECT_TRUE(c.Until([&] { return !box->IsTyping(); }, 60));
    EXPECT_EQ(box->DialogText->text(), "Hello there, traveller");
    c.Key(Platform::KeyCode::Return);
    EXPECT_TRUE(box->IsTyping());
    c.Key(Platform::KeyCode::Return);  // completes it
    EXPECT_EQ(box->DialogText->text(), "Will you help me?");
    c.Key(Platform::KeyCode::Return);
    ASSERT_TRUE(box->IsWaitingForOption());
    c.Frames(1);
    ASSERT_TRUE(Client::Shown("DialogOption0"));

    // The first answer, tapped twice: the other fades, and one choice goes out.
    c.TapOn("DialogOption0");
    c.TapOn("DialogOption0");
    EXPECT_TRUE(c.Until([&] { return !Client::Shown("DialogOption0"); }, 60));
    ASSERT_TRUE(script.WaitForRequests(2));
    script.WaitForRequests(3, 200ms);
    const auto chosen = script.RequestsOf<D::SelectDialogOption>();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].Index, 0);
    EXPECT_EQ(chosen[0].NpcId, std::optional<std::string>(keeperId));

    // The next page: its line starts the quest, which gets its row.
    ASSERT_TRUE(c.UntilArrived([&] { return box->DialogText->text().starts_with("T"); }));
    ASSERT_TRUE(c.Until([&] { return Client::Rows() == Texts{"Find the well"}; }, 30));
    EXPECT_TRUE(c.Until([&] { return !box->IsTyping(); }, 60));

    // Its last line names the shop: the confirm ends the dialogue and "Store" comes up with the shop.
    c.Key(Platform::KeyCode::Space);
    EXPECT_FALSE(box->IsDialogueActive());
    EXPECT_FALSE(Client::Shown("DialogueMsgButton"));
    EXPECT_EQ(Backend::Server::Store()->OpenShopId, std::optional<std::string>("keeper"));
    EXPECT_TRUE(c.Until([&] { return c.builds["Store"] == 1; }, 60));
    EXPECT_TRUE(local->characterController->isPlayerMovementEnabled);
    EXPECT_TRUE(c.Until([] { return Client::Shown("InteractionList"); }, 30));
    EXPECT_TRUE(c.game->UIManager->IsUIOverlayed());
}

}  // namespace
