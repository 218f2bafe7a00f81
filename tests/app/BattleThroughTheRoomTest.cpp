// Battles in the whole client against the local sandbox, set up as the executable sets itself up, frame
// by frame on the manual clock through real pointer input: a battle of fixed states the test queues on
// the sandbox's battle peer, from the 904 in the room to the room entered again, and one by the sandbox's
// own rules, reached by walking to its encounter with the joystick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/data/BattleInfo.h"
#include "battle/controller/BattleManager.h"
#include "battle/scene/BattleScene.h"
#include "peers/BattlePeer.h"
#include "platform/content/Content.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/GameManager.h"
#include "tests/app/SandboxRoomClient.h"
#include "tests/support/Frames.h"
#include "tools/sandbox/SandboxBattle.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using R = TestPeers::BattleRecords;
using Harrowlane::Core::Battle::BattleManager;
using Harrowlane::Core::Battle::MonsterSlot;
using Harrowlane::Core::Managers::GameManager;

class BattleThroughTheRoomTest : public TestApp::SandboxRoomClient {};

TEST_F(BattleThroughTheRoomTest, AQueuedBattleFromThe904ToTheRoomEnteredAgain) {
    BootIntoTheRoom();
    Platform::LogCapture log;
    TestPeers::BattlePeer& peer = sandbox.GameLogic().Battle()->Peer();
    peer.SetRule(nullptr);  // the test's states instead of the sandbox's rules
    auto p1 = R::Monster("p1", 1, 40, 40, 20, 20, {"rest", "tackle", "flame_burst"});
    auto p2 = R::Monster("p2", 2, 36, 36, 16, 16, {"rest", "tackle", "vine_lash"});
    auto p3 = R::Monster("p3", 3, 32, 32, 18, 18, {"rest", "tackle", "tide_spray"});
    auto wild = R::Monster("wild-1", 1, 30, 30, 20, 20, {"rest", "tackle"});
    const auto state = [&](std::int32_t round, std::vector<R::MonsterPtr> slots,
                           std::vector<R::ResultPtr> results, std::int32_t winner = 0) {
        const R::MonsterPtr wildNow = slots[2];
        return R::State("b-room", round,
                        {R::Fighter(1, true, {0, 1}, {p1, p2, p3}), R::Fighter(0, false, {2}, {wildNow})},
                        std::move(slots), std::move(results), winner);
    };
    peer.SetOpening(state(0, {p1, p2, wild, nullptr}, {}));
    auto p1r1 = R::WithStats(p1, 40, 18), wildR1 = R::WithStats(wild, 22, 20);
    peer.QueueRound(
        state(1, {p1r1, p3, wildR1, nullptr},
              {R::Hit(0, "tackle", 2, 8, 2), D::BaseResult::CreateSwapResult(1, p2.get(), p3.get())}),
        2);
    auto p3r2 = R::WithStats(p3, 32, 16), wildR2 = R::WithStats(wild, 0, 20);
    peer.QueueRound(state(2, {p1r1, p3r2, wildR2, nullptr},
                          {D::BaseResult::CreateSkipResult(0, p1r1.get()), R::Hit(1, "tackle", 2, 22, 2)}, 1),
                    2);

    D::BattleInfo info;
    info.Id = "b-room";
    info.FighterIds = {1, 0};
    sandbox.GameLogic().Battle()->Room().StartBattle(info);
    ASSERT_TRUE(Until([&] { return BattleManager::instance() != nullptr && peer.Joins() == 1; }));
    BattleManager& b = *BattleManager::instance();
    ASSERT_TRUE(Asks(b, 0));
    EXPECT_EQ(peer.Joins(), 1u);
    EXPECT_FALSE(b.IsPvp);
    EXPECT_FALSE(b.waitingHint->ActiveSelf());
    EXPECT_TRUE(b.MyMonsters[0]->IsBound() && b.MyMonsters[1]->IsBound());
    EXPECT_EQ(b.OtherMonsters[0]->Slot, 2);
    EXPECT_FALSE(b.OtherMonsters[1]->IsBound());
    EXPECT_EQ(b.battleCam->CurrentCam(), b.battleCam->playerSelectionCam.Get());
    MonsterSlot& target = *b.OtherMonsters[0];
    ASSERT_TRUE(Until([&] { return ModelOf(target) == "Monster1"; }, 120));
    ASSERT_TRUE(Uncovered());
    ASSERT_TRUE(b.waitingForPlayerAction);

    // Slot 0: Ability, Tackle, a tap on the wild model.
    Tap("AbilityButton");
    ASSERT_TRUE(b.abilitySelection->GetGameObject().ActiveSelf());
    Tap("Ability1");
    TapModel(target);
    ASSERT_TRUE(Until([&] { return peer.ReceivedActions().size() >= 1; }, 120));
    {
        const auto a = peer.ReceivedActions().at(0);
        EXPECT_EQ(a->Slot, 0);
        ASSERT_TRUE(a->Ability);
        EXPECT_EQ(a->Ability->AbilityId, "tackle");
        EXPECT_EQ(a->Ability->TargetSlots, (std::vector<std::int32_t>{2}));
    }
    // 0.5 s later slot 1 asks: Swap, then Choose.
    EXPECT_FALSE(b.waitingForPlayerAction);
    Seconds(0.5);
    EXPECT_TRUE(b.waitingForPlayerAction);
    EXPECT_EQ(b.currentSlot, 1);
    Tap("SwapButton");
    Seconds(0.6);
    Tap("ChooseButton");
    ASSERT_TRUE(Until([&] { return peer.ReceivedActions().size() >= 2; }, 120));
    ASSERT_TRUE(peer.ReceivedActions().at(1)->Swap);
    EXPECT_EQ(peer.ReceivedActions().at(1)->Swap->MonsterId, "p3");

    // Round 1 played: the bars on the state's numbers, the reserve's model at position 1.
    ASSERT_TRUE(Asks(b, 0));
    EXPECT_EQ(b.MyMonsters[1]->Data->Id, "p3");
    EXPECT_EQ(ModelOf(*b.MyMonsters[1]), "Monster3");
    EXPECT_EQ(target.HP, 22);
    Seconds(2);
    EXPECT_EQ(target.hpText->text(), "22/30");

    // Round 2: a rest sends its skip at once, then Tackle on the wild monster.
    Tap("AbilityButton");
    Tap("Ability0");
    ASSERT_TRUE(Until([&] { return peer.ReceivedActions().size() >= 3; }, 30));
    EXPECT_TRUE(peer.ReceivedActions().at(2)->Skip);
    ASSERT_TRUE(Asks(b, 1));
    Tap("AbilityButton");
    Tap("Ability1");
    TapModel(target);
    ASSERT_TRUE(Until([&] { return b.IsResultShown(); }, 600));
    EXPECT_EQ(peer.ReceivedActions().size(), 4u);
    Seconds(2);
    EXPECT_EQ(Kills(log, "wild-1"), 1);
    EXPECT_TRUE(b.BattleResultUI->teamMonster0->GetGameObject().ActiveSelf());
    EXPECT_TRUE(b.BattleResultUI->teamMonster1->GetGameObject().ActiveSelf());

    // Close: one 906, and the room enters again.
    const std::size_t entered = sandbox.GameLogic().Battle()->Room().EnteredRooms().size();
    Tap("ResultClose");
    ASSERT_TRUE(Until([&] { return peer.Leaves() == 1 && InTheRoom(); }));
    EXPECT_TRUE(Until([&] { return sandbox.GameLogic().Battle()->Room().EnteredRooms().size() > entered; }));
    Seconds(1);
    EXPECT_EQ(peer.Leaves(), 1u);
    EXPECT_EQ(peer.ReceivedActions().size(), 4u);
    EXPECT_EQ(BattleManager::instance(), nullptr);
}

// A person walks to the encounter with the joystick; the sandbox starts a battle there, and its own
// rules play it out to the win (each standing monster taps Tackle on the wild one).
TEST_F(BattleThroughTheRoomTest, WalkingToTheSandboxsEncounterStartsABattleItsRulesPlayToTheWin) {
    BootIntoTheRoom();
    auto* avatar = dynamic_cast<Platform::Component*>(GameManager::Instance()->PlayerController());
    ASSERT_NE(avatar, nullptr);
    const auto& e = sandbox.Options().World.EncounterPos;
    const glm::vec3 encounter{e.X, e.Y, e.Z};
    const Platform::Transform& view = Platform::GameObject::FindWithTag("MainCamera")->GetTransform();
    const glm::vec3 forward =
        Platform::Vector3::Normalize(Platform::Vector3::ProjectOnPlane(view.Forward(), {0, 1, 0}));
    const glm::vec3 right =
        Platform::Vector3::Normalize(Platform::Vector3::ProjectOnPlane(view.Right(), {0, 1, 0}));
    auto* ring = Platform::GameObject::Find("Background")->GetComponent<Platform::UI::RectTransform>();
    ASSERT_NE(ring, nullptr);
    // The finger steers towards the encounter each frame until the battle begins.
    glm::vec2 finger = ring->LocalToScreen({0, 0});
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, finger, {0, 0}}};
    TestSupport::RunFrames(1);
    // Held by handle: the room, the avatar and the HUD go when the battle scene comes.
    const Platform::Ref<Platform::GameObject> walker(&avatar->GetGameObject());
    const Platform::Ref<Platform::GameObject> stick(&ring->GetGameObject());
    const bool started = Until(
        [&] {
            if (BattleManager::instance())
                return true;
            Platform::GameObject* who = walker.Get();
            Platform::GameObject* where = stick.Get();
            if (!who || !where)
                return false;
            const glm::vec3 away = encounter - who->GetTransform().Position();
            const glm::vec2 towards = glm::vec2(glm::dot(away, right), glm::dot(away, forward));
            auto* rect = where->GetComponent<Platform::UI::RectTransform>();
            if (rect && glm::length(towards) > 0.01f)
                finger = rect->LocalToScreen({0, 0}) + glm::normalize(towards) * 100.0f;
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Moved, finger, {0, 0}}};
            return false;
        },
        900);
    Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, finger, {0, 0}}};
    TestSupport::RunFrames(1);
    ASSERT_TRUE(started);
    BattleManager& b = *BattleManager::instance();
    TestPeers::BattlePeer& peer = sandbox.GameLogic().Battle()->Peer();
    ASSERT_TRUE(Asks(b, 0));
    ASSERT_TRUE(Until([&] { return ModelOf(*b.OtherMonsters[0]) == "Monster1"; }, 120));
    ASSERT_TRUE(Uncovered());
    for (int round = 0; round < 6 && !b.IsResultShown(); ++round) {
        for (int slot : {0, 1}) {
            if (!Asks(b, slot))
                break;
            Tap("AbilityButton");
            Tap("Ability1");  // Tackle
            TapModel(*b.OtherMonsters[0]);
        }
        Until([&] { return b.IsResultShown() || (b.waitingForPlayerAction && b.currentSlot == 0); }, 600);
    }
    ASSERT_TRUE(b.IsResultShown());
    EXPECT_EQ(peer.RoundsPushed(), 3u);  // 40 HP at 16 a round, and the burn's 4 in the second
    Tap("ResultClose");
    ASSERT_TRUE(Until([&] { return peer.Leaves() == 1 && InTheRoom(); }));
    EXPECT_FALSE(sandbox.GameLogic().Battle()->InBattle());
}

// The connection drops mid-round, after one of the two actions: nothing more is sent, the game ends
// back at the main menu, and the battle gives back every model and picture it loaded.
TEST_F(BattleThroughTheRoomTest, ADropMidRoundSendsNothingMoreAndReleasesEveryHandle) {
    BootIntoTheRoom();
    Platform::LogCapture log;
    TestPeers::BattlePeer& peer = sandbox.GameLogic().Battle()->Peer();
    sandbox.GameLogic().Battle()->Start();
    ASSERT_TRUE(Until([&] { return BattleManager::instance() != nullptr && peer.Joins() == 1; }));
    BattleManager& b = *BattleManager::instance();
    ASSERT_TRUE(Asks(b, 0));
    ASSERT_TRUE(Until([&] { return ModelOf(*b.OtherMonsters[0]) == "Monster1"; }, 120));
    ASSERT_TRUE(Uncovered());
    Tap("AbilityButton");
    Tap("Ability1");
    TapModel(*b.OtherMonsters[0]);
    ASSERT_TRUE(Until([&] { return peer.ReceivedActions().size() == 1; }, 120));
    Seconds(0.5);
    ASSERT_TRUE(b.waitingForPlayerAction);
    // The sandbox serves its pictures where the client asks for them.
    EXPECT_GT(Platform::Content::ReferenceCount(Tools::SandboxBattle::AbilityPictureAddress("Tackle")), 0);
    EXPECT_GT(Platform::Content::ReferenceCount(Harrowlane::Core::Battle::BattleScene::ModelAddress(1)), 0);
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Warning, "Tackle"));

    sandbox.GameLogic().Battle()->Room().Drop();
    ASSERT_TRUE(Until([&] { return BattleManager::instance() == nullptr; }, 900));
    // Taps where the menus were reach nothing.
    TapAt({660, 180});
    TapAt({960, 540});
    Seconds(5);
    EXPECT_EQ(peer.ReceivedActions().size(), 1u);
    EXPECT_EQ(peer.Leaves(), 0u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "OnDisconnected"));
    std::vector<std::string> addresses;
    for (std::int32_t type : {1, 2, 3}) {
        addresses.push_back(Harrowlane::Core::Battle::BattleScene::ModelAddress(type));
        addresses.push_back(Tools::SandboxBattle::ElementPictureAddress(type == 1   ? "Pyro"
                                                                        : type == 2 ? "Dendro"
                                                                                    : "Hydro"));
    }
    for (const char* effect : {"Rest", "Tackle", "Flame Burst", "Vine Lash", "Starfall"})
        addresses.push_back(Tools::SandboxBattle::AbilityPictureAddress(effect));
    for (const std::string& address : addresses)
        EXPECT_EQ(Platform::Content::ReferenceCount(address), 0) << address;
}

}  // namespace
