/*
 * Checks an avatar in a running world: its name plate, named animations, footstep relay, challenge
 * prompts and the sensor that lists characters in range. Tests either create avatars directly or
 * deliver spawn messages to a room, run frames so that components and triggers catch up, then look
 * at the outcome. Prompts are recorded as text in Calls(), and listed characters are read both
 * from the fake list and from the interaction manager, which must agree. Most cases set a local
 * avatar against a remote one, since much of the behaviour belongs to the local one alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/ChallengePlayer.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CameraFacingShape.h"
#include "platform/physics/SphereCollider.h"
#include "shell/controls/ChallengeUIControl.h"
#include "tests/world/RoomFixture.h"
#include "world/room/AnimEventListener.h"

namespace WorldTest {
namespace {

using Platform::LogLevel;

// Stands in for the challenge prompts as a scene component and writes each call down as text, so
// one comparison covers which calls came, their order and their arguments. Coordinates are cut to
// whole numbers and the height is left out: {3, 0, 4} becomes "3,4".
struct FakePrompts : Platform::Component, Harrowlane::Core::Managers::ChallengeUIControl {
    void Init() override {}
    void Clear() override {}
    void ShowOutChallengeUI(std::int32_t playerID, std::int32_t opponentID, float x, float,
                            float z) override {
        Calls().push_back("out " + std::to_string(playerID) + " vs " + std::to_string(opponentID) + " at " +
                          std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(z)));
    }
    void ShowInChallengeUI(const D::ChallengePlayer& msg) override {
        Calls().push_back("in from " + std::to_string(msg.ChallengerId()));
    }
};

class PlayerControllerTest : public RoomWorld, public ::testing::Test {
public:
    // The plates are sized against the main camera, so one is tagged as such, and the screen is
    // fixed at 1000 pixels to make the expected scales come out the same on every machine.
    PlayerControllerTest() {
        auto& camera = Platform::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -10});
        view = &camera.AddComponent<Platform::Camera>();
        Platform::Camera::SetScreenSize({1000, 1000});
    }
    Platform::Camera* view = nullptr;
};

TEST_F(PlayerControllerTest, ANameShowsAsPlainText) {
    Avatar(kLocal, true);
    PlayerController& other = Avatar(7, false, {0, 0, 0}, "<color=red>Eve</color> <b>x");
    Frames(2);
    Platform::UI::Text& label = *other.namePlateUI->nameText;
    EXPECT_FALSE(label.richText);
    // With rich text off the tags are ordinary characters: nothing is stripped and the whole name
    // stays one run, so a player cannot style a label through the name.
    EXPECT_EQ(label.PlainText(), "<color=red>Eve</color> <b>x");
    EXPECT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(other.GetComponent<Platform::CameraFacingShape>()->namePlate, "<color=red>Eve</color> <b>x");
}

TEST_F(PlayerControllerTest, APlateKeepsItsSizeOnScreenAndHidesWhenFar) {
    // Orthographic, 1000 pixels high: 20 pixels are 0.04 × the half height in world units.
    struct Case {
        float halfHeight;
        bool shown;
        float scale;
    };
    // The scale is 0.04 × the half height: 25 gives 1 and 97.5 gives 3.9. At 100.5 it would be
    // 4.02 and the plate is already hidden, so the cut-off lies between those two. The scale in
    // the hidden rows is not compared.
    const Case cases[] = {
        {25.0f, true, 1.0f}, {97.5f, true, 3.9f}, {100.5f, false, 0.0f}, {200.0f, false, 0.0f}};
    Avatar(kLocal, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halfHeight);
        PlayerController& other = Avatar(7, false);
        view->orthographicSize = c.halfHeight;
        Frames(2);
        EXPECT_EQ(other.namePlateUI->IsShown(), c.shown);
        if (c.shown) {
            EXPECT_NEAR(other.namePlateUI->GetTransform().LocalScale().x, c.scale, 1e-3f);
        }
        // The next case creates another avatar with id 7 without a frame in between, so this one
        // is switched off first and cannot act beside its successor.
        other.GetGameObject().SetActive(false);
        Platform::Destroy(other.GetGameObject());
    }
}

TEST_F(PlayerControllerTest, TheLocalPlateIsOffAndRemotePlatesWaitForALocalAvatar) {
    // The remote avatar comes first on purpose: its plate has no camera to face until a local
    // avatar exists, and must pick it up afterwards without being created again.
    PlayerController& other = Avatar(7, false);
    Frames(2);
    EXPECT_EQ(other.namePlateUI->pCam.Get(), nullptr);
    PlayerController& local = Avatar(kLocal, true);
    Frames(2);
    EXPECT_NE(other.namePlateUI->pCam.Get(), nullptr);
    EXPECT_TRUE(other.namePlateUI->IsShown());
    EXPECT_FALSE(local.namePlateUI->IsShown());
    EXPECT_TRUE(local.GetComponent<Platform::CameraFacingShape>()->namePlate.empty());
}

TEST_F(PlayerControllerTest, NamedAnimationsCrossFadeAndStopBackToIdle) {
    PlayerController& local = Avatar(kLocal, true);
    auto controller = std::make_shared<Platform::AnimatorController>();
    Platform::AnimatorControllerLayer layer;
    layer.name = "Base";
    layer.states = {{"Idle", 1.0f, 1.0f, true, {}}, {"Wave", 2.0f, 1.0f, true, {}}};
    controller->layers.push_back(layer);
    auto& model = *local.GetTransform().Find("Model");
    auto& animator = model.GetGameObject().AddComponent<Platform::Animator>();
    animator.runtimeAnimatorController(controller);
    local.animator = &animator;
    local.ShowAnimation("Wave");
    Frames(1);
    // One frame in, the fade is still under way, so Wave is the next state and not yet the current
    // one; after 30 more frames it has taken over.
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Wave"));
    Frames(30);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    local.StopAnimation();
    Frames(1);
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(PlayerControllerTest, OnlyTheLocalAvatarsModelRelaysFootsteps) {
    PlayerController& local = Avatar(kLocal, true);
    PlayerController& other = Avatar(7, false);
    // The true argument includes inactive children, so the listener is found even if its model is
    // switched off.
    EXPECT_EQ(local.GetComponentInChildren<AnimEventListener>(true)->examplePlayer.Get(),
              local.examplePlayer.Get());
    EXPECT_EQ(other.GetComponentInChildren<AnimEventListener>(true)->examplePlayer.Get(), nullptr);
    EXPECT_EQ(other.examplePlayer->terrainDetector, nullptr);
}

TEST_F(PlayerControllerTest, ATapOnAnotherAvatarOffersAChallengeAndTheServersReachThePrompt) {
    Platform::GameObject::Create("Prompts").AddComponent<FakePrompts>();
    MakeRoom();
    UntilLoaded();
    Deliver(Spawn(kLocal));
    Deliver(Spawn(7, {3, 0, 4}));
    // The expected list holds just two entries, so a prompt for the player's own avatar would fail
    // the comparison at the end.
    room->Player(kLocal)->OnPlayerClicked();  // the player's own avatar: nothing
    room->Player(7)->OnPlayerClicked();
    D::ChallengePlayer incoming;
    incoming.PlayerId = kLocal;
    incoming.OpponentId = 7;
    Deliver(incoming);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"out 1 vs 7 at 3,4", "in from 7"}));
}

// Walking into a character's collider lists it and walking out unlists it, on the local avatar only and
// only for things tagged as interactable.
TEST_F(PlayerControllerTest, TheLocalAvatarsSensorListsTaggedThingsInRange) {
    auto& list = Platform::GameObject::Create("Interaction list").AddComponent<FakeList>();
    game()->InteractionManger->Init();
    struct Case {
        const char* name;
        bool local;
        bool tagged;
        bool listed;
    };
    const Case cases[] = {
        {"local, tagged", true, true, true},
        {"local, untagged", true, false, false},
        {"remote, tagged", false, true, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own spot 20 units along x, far beyond the trigger radius of 1, so a
        // character left from an earlier case cannot be listed in a later one.
        x += 20;
        const std::string id = "npc" + std::to_string(static_cast<int>(x));
        Level::Npc& npc = MakeNpc(id);
        npc.Config.Name = id;
        npc.Config.InteractionPrefix = "Talk to";
        npc.Config.HideName = false;
        npc.GetTransform().SetPosition({x, 0, 0});
        if (c.tagged)
            npc.GetGameObject().SetTag(PlayerController::InteractableTag);
        auto& reach = npc.GetGameObject().AddComponent<Platform::SphereCollider>();
        reach.isTrigger = true;
        reach.radius = 1;
        // Starts 10 units away, outside the trigger, so that the move to 0.5 is a real entry and
        // the list is known to be empty before it.
        PlayerController& avatar = Avatar(c.local ? kLocal : 7, c.local, {x, 0, 10});
        Frames(2);
        ASSERT_TRUE(list.labels.empty());

        avatar.GetTransform().SetPosition({x, 0, 0.5f});
        Frames(2);
        EXPECT_EQ(list.labels,
                  c.listed ? std::vector<std::string>{"Talk to " + id} : std::vector<std::string>{});
        EXPECT_EQ(game()->InteractionManger->Interactables().size(), c.listed ? 1u : 0u);

        avatar.GetTransform().SetPosition({x, 0, 10});
        Frames(2);
        EXPECT_TRUE(list.labels.empty());
        EXPECT_TRUE(game()->InteractionManger->Interactables().empty());
        // The avatar goes before the next case starts, and the extra frame lets its removal take
        // effect.
        Platform::Destroy(avatar.GetGameObject());
        Frames(1);
    }
}

// A character listed by the local avatar is taken off the list when that avatar goes: re-spawned away
// from it, the new avatar is out of range and F must not talk to it; re-spawned beside it, it is listed
// once, by the new avatar; switched off, nothing is in range.
TEST_F(PlayerControllerTest, TheLocalAvatarTakesBackWhatItListedWhenItGoes) {
    auto& list = Platform::GameObject::Create("Interaction list").AddComponent<FakeList>();
    game()->InteractionManger->Init();
    Level::Npc& keeper = MakeNpc("keeper");
    keeper.Config = {"keeper", "keeper", "Talk to", false, false};
    keeper.GetGameObject().SetTag(PlayerController::InteractableTag);
    auto& reach = keeper.GetGameObject().AddComponent<Platform::SphereCollider>();
    reach.isTrigger = true;
    reach.radius = 1.5f;
    MakeRoom();
    UntilLoaded();
    struct Case {
        const char* name;
        std::function<void(PlayerControllerTest&)> go;
        bool listed;
    };
    // Each action starts with the avatar at z 0.5, inside the radius of 1.5. A spawn for an id
    // already in the room replaces that avatar: at z 20 the new one is out of range, at x 0.5 it
    // is within.
    const Case cases[] = {
        {"re-spawned away",
         [](PlayerControllerTest& t) {
             t.Deliver(Spawn(kLocal, {0, 0, 20}));
         },
         false},
        {"re-spawned beside it",
         [](PlayerControllerTest& t) {
             t.Deliver(Spawn(kLocal, {0.5f, 0, 0}));
         },
         true},
        {"switched off",
         [](PlayerControllerTest& t) { t.room->Player(kLocal)->GetGameObject().SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(Spawn(kLocal, {0, 0, 0.5f}));
        Frames(2);
        ASSERT_EQ(list.labels, std::vector<std::string>{"Talk to keeper"});
        // Capturing starts once the character is listed, so the warning check covers just the
        // avatar's going and what follows.
        Platform::LogCapture log;
        c.go(*this);
        Frames(3);
        EXPECT_EQ(list.labels,
                  c.listed ? std::vector<std::string>{"Talk to keeper"} : std::vector<std::string>{});
        EXPECT_EQ(game()->InteractionManger->Interactables().size(), c.listed ? 1u : 0u);
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty())
            << ::testing::PrintToString(log.Texts(LogLevel::Warning));
        // The switched-off avatar is still in the room, so it is destroyed like the others.
        // Clearing Players as well drops the room's entry, and the next spawn starts from an empty
        // room.
        if (PlayerController* local = room->Player(kLocal))
            Platform::Destroy(local->GetGameObject());
        room->Players.clear();
        Frames(2);
        ASSERT_TRUE(list.labels.empty());
    }
}

}  // namespace
}  // namespace WorldTest
