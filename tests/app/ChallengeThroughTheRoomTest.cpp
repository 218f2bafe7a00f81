// Challenges in the whole client against the local sandbox, frame by frame on the manual clock through
// real pointer input: a tap on the wanderer's avatar and Yes, which it accepts; its own challenge on
// entering, which Accept answers; both ending in a player battle against its two monsters. A challenge
// that comes once a battle has started gets no prompt and no answer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "battle/controller/BattleManager.h"
#include "peers/BattlePeer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "tests/app/SandboxRoomClient.h"
#include "tests/support/Frames.h"
#include "tools/sandbox/SandboxChallenge.h"
#include "world/room/PlayerController.h"

namespace {

using Harrowlane::Core::Battle::BattleManager;

class ChallengeThroughTheRoomTest : public TestApp::SandboxRoomClient {
protected:
    explicit ChallengeThroughTheRoomTest(Tools::SandboxOptions options = Options())
        : SandboxRoomClient(std::move(options)) {}

    static Platform::GameObject* Shown(const std::string& name) {
        for (auto* o : Platform::GameObject::All())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyRequested())
                return o;
        return nullptr;
    }
    static std::string TextOf(const std::string& name) {
        Platform::GameObject* go = Shown(name);
        auto* text = go ? go->GetComponent<Platform::UI::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // The avatar of a player in the room.
    static PlayerController* AvatarOf(std::int32_t id) {
        for (auto* o : Platform::GameObject::All())
            if (auto* avatar = o->GetComponent<PlayerController>();
                avatar && avatar->Data() && avatar->Data()->Id == id && !o->IsDestroyRequested())
                return avatar;
        return nullptr;
    }
    // A person's tap on a walking avatar: at a frame where its middle is on screen and no widget lies over
    // it (a tap there would be the widget's).
    static bool TapAvatar(std::int32_t id) {
        glm::vec2 point{0.0f};
        const bool clear = Until(
            [&] {
                PlayerController* avatar = AvatarOf(id);
                Platform::Camera* camera = Platform::Camera::main();
                auto* events = Platform::UI::EventSystem::current();
                if (!avatar || !camera || !events)
                    return false;
                const glm::vec3 s = camera->WorldToScreenPoint(avatar->GetTransform().Position() +
                                                               glm::vec3(0.0f, 0.9f, 0.0f));
                point = {s.x, s.y};
                return s.z > 0 && s.x > 100 && s.x < 1820 && s.y > 100 && s.y < 980 &&
                       !events->Raycast(point).gameObject;
            },
            600);
        if (clear)
            TapAt(point);
        return clear;
    }
    // The battle the client is in, once it asks for its first action.
    static BattleManager* InTheBattle() {
        if (!Until([] { return BattleManager::instance() != nullptr; }, 900))
            return nullptr;
        BattleManager* b = BattleManager::instance();
        return Asks(*b, 0) ? b : nullptr;
    }
    static void ExpectAgainstTheWanderersTwoMonsters(BattleManager& b) {
        EXPECT_TRUE(b.IsPvp);
        ASSERT_TRUE(b.OtherMonsters[0]->IsBound() && b.OtherMonsters[1]->IsBound());
        EXPECT_EQ(b.OtherMonsters[0]->Slot, 2);
        EXPECT_EQ(b.OtherMonsters[1]->Slot, 3);
        EXPECT_TRUE(b.MyMonsters[0]->IsBound() && b.MyMonsters[1]->IsBound());
    }
};

TEST_F(ChallengeThroughTheRoomTest, TheWandererTakesUpAChallengeTappedOnItsAvatar) {
    BootIntoTheRoom();
    ASSERT_TRUE(Uncovered());
    TestPeers::BattlePeer& peer = sandbox.GameLogic().Battle()->Peer();
    const std::int32_t wanderer = sandbox.Options().World.WandererId;
    ASSERT_TRUE(TapAvatar(wanderer));
    ASSERT_NE(Shown("ChallengePlayerPanel"), nullptr);
    EXPECT_EQ(TextOf("Question"), "Challenge Player" + std::to_string(wanderer) + " ?");
    Tap("ChallengeYesButton");
    EXPECT_EQ(Shown("ChallengePlayerPanel"), nullptr);

    BattleManager* b = InTheBattle();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(peer.Challenges().size(), 1u);
    EXPECT_EQ(peer.Challenges()[0].PlayerId, 1);
    EXPECT_EQ(peer.Challenges()[0].OpponentId, wanderer);
    EXPECT_EQ(peer.PlayerBattles(), 1u);
    EXPECT_EQ(peer.Joins(), 1u);
    ExpectAgainstTheWanderersTwoMonsters(*b);
}

class ChallengeOnEnterTest : public ChallengeThroughTheRoomTest {
protected:
    static Tools::SandboxOptions WithChallenge() {
        Tools::SandboxOptions options = Options();
        options.World.ChallengeOnEnter = true;
        return options;
    }
    ChallengeOnEnterTest() : ChallengeThroughTheRoomTest(WithChallenge()) {}
};

TEST_F(ChallengeOnEnterTest, TheWanderersChallengeOnEnteringIsAnsweredByAccept) {
    BootIntoTheRoom();
    TestPeers::BattlePeer& peer = sandbox.GameLogic().Battle()->Peer();
    const std::int32_t wanderer = sandbox.Options().World.WandererId;
    // The sandbox challenges 2 s after the room was entered: the clock waits for it.
    TestSupport::FrameLimits limits = TestSupport::Within(std::chrono::seconds(10));
    limits.HoldClock = [&] { return !sandbox.GameLogic().Challenge()->Challenged(); };
    ASSERT_TRUE(TestSupport::FramesUntil([] { return Shown("IncomingChallengePanel") != nullptr; }, limits));
    EXPECT_EQ(TextOf("Challenger"), "Player" + std::to_string(wanderer) + " is challenging you!");
    ASSERT_TRUE(Uncovered());
    ASSERT_NE(Shown("IncomingChallengePanel"), nullptr) << "the prompt is still up";
    Tap("ChallengeAcceptButton");
    EXPECT_EQ(Shown("IncomingChallengePanel"), nullptr);

    BattleManager* b = InTheBattle();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(peer.ChallengeReplies().size(), 1u);
    const auto reply = peer.ChallengeReplies()[0];
    EXPECT_EQ(reply.PlayerId, wanderer);
    EXPECT_EQ(reply.OpponentId, 1);
    EXPECT_TRUE(reply.HasAccepted);
    ExpectAgainstTheWanderersTwoMonsters(*b);
    // The countdown was stopped: no decline follows.
    Seconds(6);
    EXPECT_EQ(peer.ChallengeReplies().size(), 1u);
}

// The server starts a battle, and a challenge comes right behind its 904, while the room is still there:
// the battle has started, so it is dropped unanswered.
TEST_F(ChallengeThroughTheRoomTest, AChallengeRightBehindTheBattlesStartGetsNoPromptAndNoAnswer) {
    BootIntoTheRoom();
    ASSERT_TRUE(Uncovered());
    Platform::LogCapture log;
    TestPeers::BattlePeer& peer = sandbox.GameLogic().Battle()->Peer();
    sandbox.GameLogic().Battle()->Start();
    sandbox.GameLogic().Battle()->Room().Challenge(1, sandbox.Options().World.WandererId);
    bool prompted = false;
    ASSERT_TRUE(Until([&] {
        prompted = prompted || Shown("IncomingChallengePanel");
        return BattleManager::instance() != nullptr && peer.Joins() == 1;
    }));
    Seconds(6);
    EXPECT_FALSE(prompted);
    EXPECT_TRUE(peer.ChallengeReplies().empty());
}

}  // namespace
