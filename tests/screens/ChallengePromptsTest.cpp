// The challenge prompts of the world UI "ingame", against the loopback game server: what a person sees
// and what reaches the server, frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/net/DataStore.h"
#include "battle/challenge/ChallengeUI.h"
#include "battle/controller/BattleManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "screens/InGameScene.h"
#include "shell/ui/ScreenBuild.h"
#include "tests/support/Wire.h"
#include "tests/world/WorldFixture.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Platform::GameObject;

// The constructor sets up the screen size, event system, a camera tagged MainCamera and the
// connection before it loads the scene. log is a member, so it starts capturing after the World
// base is built but before the constructor body runs. Tests then act through prompts or touches,
// let time pass with Frames or Seconds, and compare Sent with the lines they expect.
class ChallengePrompts : public ::testing::Test, public WorldTest::World {
public:
    ChallengeUI* prompts = nullptr;
    Platform::LogCapture log;

    ChallengePrompts() {
        Platform::Camera::SetScreenSize({1920, 1080});
        GameObject::Create("EventSystem").AddComponent<Platform::UI::EventSystem>();
        auto& cam = GameObject::Create("MainCamera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 2, -10});
        cam.AddComponent<Platform::Camera>().orthographic = false;
        Connect();
        InGameScene::Register();
        Platform::SceneManager::Register("world-ui", &InGameScene::Build);
        Platform::SceneManager::LoadSceneAsync("world-ui", Platform::LoadSceneMode::Additive);
        // The load is asynchronous, so the scene gets two frames before its ChallengeUI is looked
        // up.
        Frames(2);
        prompts = Platform::FindObjectOfType<ChallengeUI>();
        EXPECT_NE(prompts, nullptr);
        prompts->Init();
    }

    // In an incoming challenge OpponentId is the challenger: Challenge(3, 7) shows "Player7", and
    // the reply carries the two ids swapped, "910 7 vs 3".
    static D::ChallengePlayer Challenge(std::int32_t player, std::int32_t opponent) {
        D::ChallengePlayer msg;
        msg.PlayerId = player;
        msg.OpponentId = opponent;
        return msg;
    }
    // A name that is not found counts as hidden, and so does an object whose parent is switched
    // off.
    static bool Shown(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->ActiveInHierarchy();
    }
    void TapAt(glm::vec2 p) {
        // Press and release each need a frame of their own; without one in between, the second
        // list would simply overwrite the first.
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
    }
    void Tap(const char* name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        TapAt(Platform::UI::Center(go->GetComponent<Platform::UI::RectTransform>()->ScreenRect()));
    }
    // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 293.9999 gives 294
    // frames, where the bare cast would give 293.
    void Seconds(double s) { Frames(static_cast<int>(s / TestSupport::kFrame + 0.5)); }

    // The challenges and replies the client sent so far, in order.
    std::vector<std::string> Sent() {
        // The marker goes down the same socket as the messages. Once the server side has it,
        // whatever was sent earlier has arrived too, so an empty result means that nothing was
        // sent and not that it is still on its way. The list covers the whole test, not the time
        // since the last call. Waiting can run frames, so check anything timed before calling
        // this.
        const std::vector<std::uint8_t> marker{0xfe, 0xff};
        socket->Send(marker);
        ++markers_;
        EXPECT_TRUE(TestSupport::FramesUntil([&] {
            int seen = 0;
            // The frames of earlier calls are still in the list, so all markers are counted and
            // compared with the total sent so far.
            for (const auto& f : peer.Frames())
                seen += f == marker;
            return seen >= markers_;
        }));
        std::vector<std::string> out;
        for (const auto& f : peer.Frames()) {
            // Frames that decode as neither kind, the markers among them, are left out.
            if (auto c = TestSupport::Decode<D::ChallengePlayer>(f))
                out.push_back("909 " + std::to_string(c->PlayerId) + " vs " + std::to_string(c->OpponentId));
            else if (auto r = TestSupport::Decode<D::ChallengePlayerReply>(f))
                out.push_back("910 " + std::to_string(r->PlayerId) + " vs " + std::to_string(r->OpponentId) +
                              (r->HasAccepted ? " accepted" : " declined"));
        }
        return out;
    }

private:
    int markers_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(ChallengePrompts, AnUnansweredChallengeDeclinesOnceAtFiveSeconds) {
    prompts->ShowInChallengeUI(Challenge(3, 7));
    EXPECT_EQ(GameObject::Find("Challenger")->GetComponent<Platform::UI::Text>()->text(),
              "Player7 is challenging you!");
    Seconds(4.9);
    EXPECT_TRUE(Shown("IncomingChallengePanel"));
    EXPECT_EQ(Sent(), Lines{});
    Seconds(0.2);
    EXPECT_FALSE(Shown("IncomingChallengePanel"));
    // Time enough for a second decline to show up, if the timer fired again.
    Seconds(2.0);
    EXPECT_EQ(Sent(), (Lines{"910 7 vs 3 declined"}));
}

TEST_F(ChallengePrompts, AcceptAfterASecondSendsOneAcceptAndNoDecline) {
    prompts->ShowInChallengeUI(Challenge(3, 7));
    Seconds(1.0);
    Tap("ChallengeAcceptButton");
    EXPECT_FALSE(Shown("IncomingChallengePanel"));
    // Seven seconds in all, well past the five at which an unanswered prompt declines.
    Seconds(6.0);
    EXPECT_EQ(Sent(), (Lines{"910 7 vs 3 accepted"}));
}

TEST_F(ChallengePrompts, ASecondChallengeOrAClearWhileUpSendsNothing) {
    prompts->ShowInChallengeUI(Challenge(3, 7));
    prompts->ShowInChallengeUI(Challenge(3, 8));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Old incoming challenge ui still active"));
    EXPECT_EQ(GameObject::Find("Challenger")->GetComponent<Platform::UI::Text>()->text(),
              "Player7 is challenging you!");
    Seconds(1.0);
    prompts->Clear();
    EXPECT_FALSE(Shown("IncomingChallengePanel"));
    // Clear takes the prompt away without switching the prompts off. The wait that follows shows
    // that the timer went with it.
    EXPECT_TRUE(prompts->isEnabled);
    Seconds(6.0);
    EXPECT_EQ(Sent(), Lines{});
}

// From the server's battle start until the world UI stands again, and while a battle controller exists,
// a challenge gets no prompt and no answer; afterwards one shows again.
TEST_F(ChallengePrompts, AChallengeOnceABattleHasStartedIsDroppedUnanswered) {
    int started = 0;
    // started is declared before this handle and so outlives it, which matters because the
    // callback writes to it.
    Platform::Subscription seen = Backend::Server::Store()->OnStartBattleResponse.Subscribe(
        [&](const std::shared_ptr<D::StartBattleResponse>&) { ++started; });
    Platform::Ref<GameObject> battle;
    struct Case {
        const char* name;
        // start brings the game into a state in which challenges are dropped, and end takes it out
        // again.
        std::function<void()> start, end;
    };
    const Case cases[] = {
        {"the server's 904, the room still there",
         [&] {
             D::BattleInfo info;
             info.Id = "b1";
             info.FighterIds = {3, 0};
             script.StartBattle(info);
             // The prompt must not be tried before the client has received the message, or there
             // would be no battle yet to block it.
             ASSERT_TRUE(TestSupport::FramesUntil([&] { return started == 1; }));
         },
         [&] { prompts->Init(); }},
        {"the battle controller",
         [&] {
             battle = &GameObject::Create("Battle");
             battle->AddComponent<Harrowlane::Core::Battle::BattleManager>();
             Frames(1);
         },
         [&] {
             Platform::Destroy(battle.Get());
             Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        // Cleared after start, so the warning checked below comes from this prompt and not from
        // the case before.
        log.Clear();
        prompts->ShowInChallengeUI(Challenge(3, 7));
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "A battle has started"));
        EXPECT_FALSE(Shown("IncomingChallengePanel"));
        Seconds(6.0);
        EXPECT_EQ(Sent(), Lines{});
        c.end();
        // The same challenge shows once the battle is over, so the block does not last. Clear then
        // removes the prompt before it can decline, which keeps Sent empty for the next case.
        prompts->ShowInChallengeUI(Challenge(3, 7));
        EXPECT_TRUE(Shown("IncomingChallengePanel"));
        prompts->Clear();
    }
}

TEST_F(ChallengePrompts, TheOutgoingPromptNamesTheOpponentStaysOnScreenAndSendsOnYes) {
    // An avatar high above the camera: its screen point lies above the top, so the panel is held at 90 %.
    prompts->ShowOutChallengeUI(1, 99, 0.0f, 40.0f, 0.0f);
    EXPECT_TRUE(Shown("ChallengePlayerPanel"));
    EXPECT_EQ(GameObject::Find("Question")->GetComponent<Platform::UI::Text>()->text(),
              "Challenge Player99 ?");
    auto* panel = GameObject::Find("ChallengePlayerPanel")->GetComponent<Platform::UI::RectTransform>();
    const glm::vec2 at = panel->LocalToScreen({0, 0});
    EXPECT_NEAR(at.y, 0.9f * 1080.0f, 0.5f);
    EXPECT_NEAR(at.x, 960.0f, 0.5f);
    Tap("ChallengeNoButton");
    EXPECT_FALSE(Shown("ChallengePlayerPanel"));
    EXPECT_EQ(Sent(), Lines{});
    prompts->ShowOutChallengeUI(1, 99, 0.0f, 0.0f, 0.0f);
    // Read while the panel is up and then kept, so the second tap goes to the same spot after the
    // button is hidden.
    const glm::vec2 yes = Platform::UI::Center(
        GameObject::Find("ChallengeYesButton")->GetComponent<Platform::UI::RectTransform>()->ScreenRect());
    TapAt(yes);
    TapAt(yes);  // hidden now: nothing more
    EXPECT_EQ(Sent(), (Lines{"909 1 vs 99"}));
}

TEST_F(ChallengePrompts, ATapThatTheInterfaceTakesIsNoTapOnTheAvatarBehindIt) {
    PlayerController& other = Avatar(2, false, {0, 0, 0});
    Frames(2);
    // Aims one unit above the avatar's position; only x and y of the result are used for the tap.
    const glm::vec3 screen =
        Platform::Camera::main()->WorldToScreenPoint(other.GetTransform().Position() + glm::vec3(0, 1, 0));
    const glm::vec2 point{screen.x, screen.y};
    TapAt(point);
    // Shows that this point does hit the avatar. Without it, the missing message at the end could
    // just as well mean a tap that went past.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Player Hit"));
    log.Clear();
    // A HUD button laid over the avatar.
    auto& canvas = Harrowlane::Core::UI::ScreenBuild::ScreenCanvas("Hud", 50);
    auto& button = Harrowlane::Core::UI::ScreenBuild::Placed("HudButton", canvas, {0, 0}, point, {200, 200});
    Harrowlane::Core::UI::ScreenBuild::PushButton(button, "Menu");
    Frames(1);
    TapAt(point);
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Warning, "Player Hit"));
}

}  // namespace
