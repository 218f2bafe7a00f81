/*
 * Exercises characters against stub UI controls and a stub avatar: server updates, interaction
 * text, starting a dialogue, turning, animations and the dialogue volume. Room puts the stubs into
 * an engine and calls InitUI. From then on a collider entering the Sensor reaches the
 * InteractionManger and then the List, and the List's key leads to the Dialogue stub, which
 * records the character. GameManager::Instance is the state they share, so a Room must stand
 * before characters and avatars are created.
 */
#include "world/characters/Npc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/common/Vec3.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "platform/physics/SphereCollider.h"
#include "shell/controls/DialogueUIControl.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/controls/InteractionUIControl.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/InteractionManger.h"
#include "shell/managers/UIManager.h"
#include "tests/support/Frames.h"
#include "world/characters/OnTriggerDialogue.h"

namespace Level {
namespace {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::Managers::GameManager;
using Platform::GameObject;
using Platform::LogLevel;
using TestSupport::kFrame;

// Keeps the Id of each character a dialogue is started for, in order, so a repeated start shows up
// as a second entry. The cast is to a reference: a control that is not an Npc throws std::bad_cast
// instead of being recorded.
struct Dialogue : Platform::Component, Harrowlane::Core::Managers::DialogueUIControl {
    std::vector<std::string> started;
    void Init() override {}
    void Clear() override {}
    void StartDialogue(Harrowlane::Core::Managers::NpcControl& npc) override {
        started.push_back(dynamic_cast<Npc&>(npc).Config.Id);
    }
};
// Has no behaviour to check; it gives the world UI a HUD control for InitUI.
struct Hud : Platform::Component, Harrowlane::Core::Managers::HUDUIControl {
    void UpdateJoystick(bool) override {}
    void Init() override {}
    void Clear() override {}
    void EnableUI(bool) override {}
};
// The interaction list: its labels and the key.
struct List : Platform::Component, Harrowlane::Core::Managers::InteractionUIControl {
    std::vector<std::string> labels;
    // Arrives through Init. Calling it is how a test presses the interaction key; an empty
    // std::function would throw, so a test asserts that it is set first.
    std::function<void()> key;
    void Init(std::function<void()> keyDown) override { key = std::move(keyDown); }
    void AddInteractableObjectUI(const std::string&, const std::string& text,
                                 std::function<void()>) override {
        labels.push_back(text);
    }
    void RemoveInteractableObjectUI(const std::string&) override {}
    void Enable(bool) override {}
    void Clear() override {}
};
// An avatar as the characters see it: whether it is the local one, and whether it may move.
struct Avatar : Platform::Component, Harrowlane::Core::Managers::PlayerControllerControl {
    explicit Avatar(bool controlled) : controlled_(controlled) {}
    bool IsControlled() const override { return controlled_; }
    void SetPlayerMovementEnable(bool enable) override { moving = enable; }
    // Starts true, so a false seen later means that movement was switched off through the control.
    bool moving = true;

private:
    bool controlled_;
};
// The local avatar's sensor: tagged interactables entering and leaving.
struct Sensor : Platform::Component, Platform::ITriggerHandler {
    // A collider counts only if its object has an IInteractable and also carries the tag. The
    // pointer is tested first, so a collider without the component is passed over.
    void OnTriggerEnter(Platform::Collider& other) override {
        if (auto* thing = other.GetComponent<Harrowlane::Core::Interface::IInteractable>();
            thing && other.GetGameObject().Tag() == "Interactable")
            GameManager::Instance()->InteractionManger->AddInteractableObject(*thing);
    }
    // Applies the same two conditions as the entry, so a thing listed on entering is taken off on
    // leaving as long as its tag has not changed.
    void OnTriggerExit(Platform::Collider& other) override {
        if (auto* thing = other.GetComponent<Harrowlane::Core::Interface::IInteractable>();
            thing && other.GetGameObject().Tag() == "Interactable")
            GameManager::Instance()->InteractionManger->RemoveInteractableObject(*thing);
    }
};

// A room with the world UI (dialogue box, HUD, interaction list) standing.
class Room {
public:
    Room() {
        // The fixed step is made equal to the frame, so a single stepped frame is enough for the
        // physics to notice an avatar that was moved into or out of a trigger.
        engine->Clock().SetFixedDeltaTime(kFrame);
        // The three controls are added before InitUI runs, so the UI is complete when it is
        // initialised.
        GameObject& ui = GameObject::Create("World UI");
        dialogue = &ui.AddComponent<Dialogue>();
        ui.AddComponent<Hud>();
        list = &ui.AddComponent<List>();
        GameManager::Instance()->UIManager->InitUI();
    }
    // The pointers below lead to components in this room's engine; a copy would carry them into a
    // room that does not own those components.
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // Builds a character with a trigger sphere of radius 1, tagged so that Sensor accepts it. The
    // id serves as both the object's name and Config.Id, which is what server updates and the
    // Dialogue stub are compared by.
    Npc& Character(const std::string& id, glm::vec3 at, bool facePlayer = true) {
        GameObject& go = GameObject::Create(id);
        go.SetTag("Interactable");
        go.GetTransform().SetPosition(at);
        auto& sphere = go.AddComponent<Platform::SphereCollider>();
        sphere.radius = 1;
        sphere.isTrigger = true;
        auto& npc = go.AddComponent<Npc>();
        npc.Config = {id, "Mara", "Talk to", false, false};
        npc.shouldFacePlayer = facePlayer;
        return npc;
    }
    // Only a local avatar gets a Sensor, so a remote one never lists a character. With a radius of
    // 0.5 against the character's 1, the two touch when their centres are less than 1.5 apart.
    GameObject& AvatarAt(glm::vec3 at, bool local = true) {
        GameObject& go = GameObject::Create(local ? "Local" : "Remote");
        go.GetTransform().SetPosition(at);
        auto& sphere = go.AddComponent<Platform::SphereCollider>();
        sphere.radius = 0.5f;
        // Refers to the avatar created last; a second call replaces the first.
        avatar = &go.AddComponent<Avatar>(local);
        if (local)
            go.AddComponent<Sensor>();
        return go;
    }
    void Frames(int n) { engine->StepFrames(n, kFrame); }

    Platform::EngineScope engine;
    Dialogue* dialogue = nullptr;
    List* list = nullptr;
    Avatar* avatar = nullptr;
};

// A nullopt id or position stays unset in the record, which is how the cases express a message
// that lacks that field.
std::shared_ptr<D::NpcData> Record(std::optional<std::string> id, bool active, std::optional<glm::vec3> pos) {
    auto data = std::make_shared<D::NpcData>();
    data->Id = std::move(id);
    data->IsActive = active;
    if (pos)
        data->Pos = Backend::Common::Data::Vec3(pos->x, pos->y, pos->z);
    return data;
}

TEST(NpcTest, ServerUpdatesSetPresenceAndPosition) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::shared_ptr<D::NpcData> record;  // null: an UpdateNpc without a character
        bool startActive;
        bool active;
        glm::vec3 position;
        const char* warning;  // nullptr: none
        const char* info = nullptr;
    };
    const glm::vec3 home{1, 0, 1};
    // Presence and position are applied independently: a bad position is dropped with a warning
    // while IsActive still takes effect. An unknown id is reported at Info level, so those rows
    // expect no warning, whereas a missing character or id does warn.
    const std::vector<Case> cases{
        {"on and moved",
         Record("mara", true, glm::vec3{5, 2, 7}),
         false,
         true,
         {5, 2, 7},
         nullptr,
         "update npc: mara => True"},
        {"off and still moved", Record("mara", false, glm::vec3{5, 2, 7}), true, false, {5, 2, 7}, nullptr},
        {"no position: stays", Record("mara", true, std::nullopt), false, true, home, nullptr},
        {"another id: untouched", Record("olek", true, glm::vec3{5, 2, 7}), false, false, home, nullptr,
         "npc not found: olek"},
        {"the id is case-sensitive", Record("Mara", true, glm::vec3{5, 2, 7}), false, false, home, nullptr,
         "npc not found: Mara"},
        {"no character", nullptr, false, false, home, "UpdateNpc without a character: ignored"},
        {"no id", Record(std::nullopt, true, glm::vec3{5, 2, 7}), false, false, home,
         "UpdateNpc without an id: ignored"},
        {"not finite: presence only", Record("mara", true, glm::vec3{nan, 0, 0}), false, true, home,
         "npc mara: position (nan, 0, 0) dropped"},
        {"too far: presence only", Record("mara", true, glm::vec3{0, 0, -2e6f}), false, true, home,
         "npc mara: position (0, 0, -2000000) dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        Npc& npc = room.Character("mara", home);
        npc.GetGameObject().SetActive(c.startActive);
        // Some cases switch the character off just before this, so the size of 1 also requires
        // FindAll to return inactive characters. Without that, an update could never switch one on
        // again.
        const auto npcs = Npc::FindAll();
        ASSERT_EQ(npcs.size(), 1u);
        Platform::LogCapture log;
        Npc::OnUpdateNpc(npcs, D::UpdateNpc(c.record));
        EXPECT_EQ(npc.GetGameObject().ActiveSelf(), c.active);
        EXPECT_EQ(npc.GetTransform().Position(), c.position);
        const std::vector<std::string> warnings =
            c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
        // The whole list is compared, so the rows with a null warning also prove that nothing was
        // warned about.
        EXPECT_EQ(log.Texts(LogLevel::Warning), warnings);
        if (c.info) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, c.info));
        }
    }
}

TEST(NpcTest, InteractionText) {
    struct Case {
        bool hideName;
        const char* text;
    };
    // With the name hidden the text ends right after the verb, without a trailing space.
    for (const auto& c : {Case{false, "Talk to Mara"}, Case{true, "Talk to"}}) {
        Room room;
        Npc& npc = room.Character("mara", {});
        npc.Config.HideName = c.hideName;
        EXPECT_EQ(npc.GetInteractionText(), c.text);
    }
}

// Walking up to a character lists it; the interaction key opens its dialogue with movement off, and the
// character turns to the player.
TEST(NpcTest, TheKeyStartsTheDialogueOfACharacterInRange) {
    Room room;
    Npc& npc = room.Character("mara", {0, 0, 0});
    // The avatar starts 50 away, far outside the trigger, so that moving it close produces a real
    // entry. At 1.2 from the centre it is inside the reach of 1 + 0.5.
    GameObject& local = room.AvatarAt({50, 0, 0});
    room.Frames(20);
    local.GetTransform().SetPosition({0, 0, 1.2f});
    room.Frames(1);
    EXPECT_EQ(room.list->labels, std::vector<std::string>{"Talk to Mara"});
    ASSERT_TRUE(room.list->key);
    room.list->key();
    EXPECT_EQ(room.dialogue->started, std::vector<std::string>{"mara"});
    EXPECT_FALSE(room.avatar->moving);
    // Starting a dialogue also turns the interactions off, so the key cannot open a second one on
    // top of it.
    EXPECT_FALSE(GameManager::Instance()->InteractionManger->IsEnabled());

    // The Dialogue stub only records the start, so the test asks for the turn itself. The avatar
    // stands along +z from the character, which gives the expected rotation.
    npc.LookAtPlayer();
    room.Frames(70);
    EXPECT_LT(Platform::Quaternion::Angle(npc.GetTransform().Rotation(),
                                          Platform::Quaternion::LookRotation({0, 0, 1})),
              0.01f);
}

// The turn to the avatar and back: close well before 2 s, exact after it, and nothing at all for a
// character that does not face the player or when no local avatar exists.
TEST(NpcTest, TurnsToThePlayerAndBack) {
    struct Case {
        const char* name;
        bool facePlayer;
        bool withAvatar;
        float expectedYaw;  // after the look-at turn
    };
    // The avatar at (10, 3, 0) lies along +x, which is a yaw of 90; its height of 3 must not tilt
    // the character. In the other two rows the character keeps its starting yaw of 30 throughout.
    const std::vector<Case> cases{
        {"faces the player", true, true, 90.0f},
        {"does not face the player", false, true, 30.0f},
        {"no local avatar", true, false, 30.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        Npc& npc = room.Character("mara", {0, 0, 0}, c.facePlayer);
        npc.GetTransform().SetRotation(Platform::Quaternion::Euler(0, 30, 0));
        if (c.withAvatar)
            room.AvatarAt({10, 3, 0});
        room.Frames(1);
        npc.LookAtPlayer();
        // From 30 to 90 the turn covers 60 degrees, and after 30 frames less than 10 may be left.
        // The 32 frames that follow bring the total to 62, by which time it has to be exact.
        room.Frames(30);
        const auto target = Platform::Quaternion::Euler(0, c.expectedYaw, 0);
        EXPECT_LT(Platform::Quaternion::Angle(npc.GetTransform().Rotation(), target), 10.0f);
        room.Frames(32);
        EXPECT_LT(Platform::Quaternion::Angle(npc.GetTransform().Rotation(), target), 0.01f);
        // The way back ends at the yaw of 30 held before the turn, not at zero, and gets the same
        // 62 frames.
        npc.ResetRotation();
        room.Frames(62);
        EXPECT_LT(
            Platform::Quaternion::Angle(npc.GetTransform().Rotation(), Platform::Quaternion::Euler(0, 30, 0)),
            0.01f);
    }
}

TEST(NpcTest, NamedAnimationsCrossFadeAndStopAtIdle) {
    Room room;
    Npc& npc = room.Character("mara", {});
    auto controller = std::make_shared<Platform::AnimatorController>();
    auto state = [](const char* name) {
        Platform::AnimatorState s;
        s.name = name;
        return s;
    };
    controller->layers.push_back({"Base", {state("Idle"), state("Wave")}, "Idle", {}});
    // A second layer with a state of its own; the checks below read layer 0, where Wave and Idle
    // live.
    controller->layers.push_back({"Face", {state("Smile")}, "Smile", {}});
    auto& animator = npc.GetGameObject().AddComponent<Platform::Animator>();
    animator.runtimeAnimatorController(controller);
    // The character uses the animator through this field, so it has to be set before ShowAnimation
    // is called.
    npc.animator = &animator;
    room.Frames(1);
    npc.ShowAnimation("Wave");
    room.Frames(10);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    npc.StopAnimation();
    room.Frames(10);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    Platform::LogCapture log;
    // The character is already idle here, so stopping again must not begin another cross-fade.
    npc.StopAnimation();
    EXPECT_FALSE(animator.IsInTransition(0));
    // Without an animator ShowAnimation must not fail: it still logs the name of the animation.
    npc.animator.Reset();
    npc.ShowAnimation("Wave");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Animation showing Wave"));
}

// The dialogue volume starts the dialogue on the local avatar's first entry only.
TEST(NpcTest, TheDialogueVolumeFiresOnceForTheLocalAvatar) {
    struct Case {
        const char* name;
        bool local;
        int entries;
        std::vector<std::string> started;
    };
    const std::vector<Case> cases{
        {"local, first entry", true, 1, {"mara"}},
        {"local, entering again", true, 3, {"mara"}},
        {"remote avatar", false, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        Npc& npc = room.Character("mara", {0, 0, 0});
        // Added to the character's own object, so it reacts to the same trigger sphere that Sensor
        // does.
        npc.GetGameObject().AddComponent<OnTriggerDialogue>();
        GameObject& walker = room.AvatarAt({50, 0, 0}, c.local);
        GameObject::Create("Ball").AddComponent<Platform::SphereCollider>();  // no avatar: ignored
        room.Frames(1);
        // Each pass moves the walker in and out with a frame after each move, so every entry is a
        // separate one. Three passes must still give a single start.
        for (int i = 0; i < c.entries; ++i) {
            walker.GetTransform().SetPosition({0, 0, 0});
            room.Frames(1);
            walker.GetTransform().SetPosition({50, 0, 0});
            room.Frames(1);
            // The dialogue ends: the interactions are on again.
            GameManager::Instance()->UIManager->EndDialouge();
        }
        // EndDialouge was called after each pass, so a missing second start comes from the volume
        // itself and not from interactions that were still off.
        EXPECT_EQ(room.dialogue->started, c.started);
    }
}

}  // namespace
}  // namespace Level
