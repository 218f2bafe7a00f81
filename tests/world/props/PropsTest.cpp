// The small world props: the spinning prop, the quit key and the object that switches itself off.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Vector3.h"
#include "tests/support/Frames.h"
#include "world/props/DisableObjectOnMobile.h"
#include "world/props/QuitGameOnKeypress.h"
#include "world/props/Rotate_self.h"

namespace WorldTest {
namespace {

using namespace Platform;

// The angle grows by 20 times the frame's seconds, so 0.25 s adds 5 degrees. From 358 that makes
// 363, which starts over at 0 rather than carrying on at 3.
TEST(Rotate_self, SpinsTwentyDegreesASecondAndStartsOverPast360) {
    struct Case {
        float from;
        double frame;  // seconds
        float to;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.25, 5.0f},
        {359.5f, 0.05, 0.0f},    // 360.5 would pass 360: back to 0, the half degree dropped
        {355.0f, 0.25, 360.0f},  // reaching 360 is not passing it
        {358.0f, 0.25, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EngineScope engine;
        Rotate_self& spin = GameObject::Create("Windmill").AddComponent<Rotate_self>();
        spin.num = c.from;
        engine->Step(c.frame);
        EXPECT_NEAR(spin.num, c.to, 1e-3f);
    }
}

TEST(Rotate_self, StaysTiltedAndTurnsAboutTheWorldVertical) {
    EngineScope engine;
    Rotate_self& spin = GameObject::Create("Coin").AddComponent<Rotate_self>();
    Transform& t = spin.GetTransform();
    // Lets the component set its tilt before the reference direction is taken; otherwise the
    // comparison could include the jump from the untilted pose.
    engine->StepFrames(2, 0.25);
    const glm::vec3 right0 = t.Right();
    // Six frames of 0.25 s at 20 degrees a second make the 30 degrees expected below.
    engine->StepFrames(6, 0.25);
    // Tilted 90 degrees about x: the object's forward lies along the vertical, whatever the spin.
    EXPECT_NEAR(std::abs(t.Forward().y), 1.0f, 1e-5f);
    // The object's right stays level in both poses, so the angle between the two is purely the
    // turn about the vertical.
    EXPECT_NEAR(right0.y, 0.0f, 1e-5f);
    EXPECT_NEAR(t.Right().y, 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(right0, t.Right()), 30.0f, 1e-2f);
}

TEST(QuitGameOnKeypress, QuitsOnItsOwnKeyOnly) {
    struct Case {
        KeyCode key;
        KeyCode pressed;
        bool quits;
    };
    // Both keys are tried in both roles: Escape must do nothing once the component is set to Q,
    // which rules out a fixed key.
    const std::vector<Case> cases = {
        {KeyCode::Escape, KeyCode::Escape, true},
        {KeyCode::Escape, KeyCode::Q, false},
        {KeyCode::Q, KeyCode::Escape, false},
        {KeyCode::Q, KeyCode::Q, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << KeyCodeName(c.key) << " set, " << KeyCodeName(c.pressed) << " pressed");
        EngineScope engine;
        GameObject::Create("Quit").AddComponent<QuitGameOnKeypress>().key = c.key;
        // Gives the component a frame with no key down, so the press that follows is new to it.
        engine->Step(TestSupport::kFrame);
        Input::Feed().Press(c.pressed);
        engine->Step(TestSupport::kFrame);
        EXPECT_EQ(Application::IsQuitRequested(), c.quits);
    }
}

// Quitting needs the key to go down during a frame the component sees. The press is used up by the
// first step, and by the second the key is merely held.
TEST(QuitGameOnKeypress, AKeyHeldBeforeItsFirstFrameDoesNotQuit) {
    EngineScope engine;
    Input::Feed().Press(KeyCode::Escape);
    engine->Step(TestSupport::kFrame);  // went down before the component existed
    GameObject::Create("Quit").AddComponent<QuitGameOnKeypress>();
    engine->Step(TestSupport::kFrame);
    EXPECT_FALSE(Application::IsQuitRequested());
}

// Counts its own frames.
class FrameCounter : public Component {
public:
    int frames = 0;

protected:
    // The engine updates only components on active objects, so a count of 0 shows that the object
    // never ran a frame and not just that it was flagged as hidden.
    void Update() override { ++frames; }
};

TEST(DisableObjectOnMobile, HidesItsObjectAndWhatHangsBelowIt) {
    EngineScope engine;
    GameObject& group = GameObject::Create("Desktop Helpers");
    GameObject& child = GameObject::Create("Helper", group.GetTransform());
    FrameCounter& counter = child.AddComponent<FrameCounter>();
    // Stands outside the group as a control: its count of 3 proves that the frames did run while
    // the helper's stayed at 0.
    GameObject& sibling = GameObject::Create("Always There");
    FrameCounter& kept = sibling.AddComponent<FrameCounter>();

    // The object is active, so the component wakes as it is added and hides its object at once.
    // That is why ActiveSelf is already false before a frame has been stepped.
    group.AddComponent<DisableObjectOnMobile>();
    EXPECT_FALSE(group.ActiveSelf());
    engine->StepFrames(3, TestSupport::kFrame);
    EXPECT_EQ(counter.frames, 0);
    EXPECT_EQ(kept.frames, 3);
}

// A component added to an inactive object does not wake until the object is activated. The hiding
// then happens inside SetActive(true), so the object is off again by the time that call returns.
TEST(DisableObjectOnMobile, AnObjectBuiltInactiveIsHiddenWhenFirstShown) {
    EngineScope engine;
    GameObject& group = GameObject::Create("Desktop Helpers");
    group.SetActive(false);
    group.AddComponent<DisableObjectOnMobile>();
    group.SetActive(true);  // wakes it
    EXPECT_FALSE(group.ActiveSelf());
}

TEST(DisableObjectOnMobile, HidesItsObjectInALoadedScene) {
    EngineScope engine;
    SceneManager::Register("Meadow", [](Scene) {
        GameObject& group = GameObject::Create("Desktop Helpers");
        // The helper gets its counter before the group is hidden, so a count of 0 later covers the
        // whole time since the scene was built.
        GameObject::Create("Helper", group.GetTransform()).AddComponent<FrameCounter>();
        group.AddComponent<DisableObjectOnMobile>();
        GameObject::Create("Tree").AddComponent<FrameCounter>();
    });
    auto load = SceneManager::LoadSceneAsync("Meadow");
    // Loading finishes over stepped frames, so the test steps until it is done and fails after 10
    // frames instead of waiting for ever.
    ASSERT_TRUE(engine->StepUntil([&] { return load->IsDone(); }, TestSupport::kFrame, 10));
    engine->StepFrames(2, TestSupport::kFrame);
    EXPECT_EQ(GameObject::Find("Desktop Helpers"), nullptr) << "hidden objects are not found by name";
    // The component sits on an object it has itself switched off, so a search that skips inactive
    // objects would miss it.
    auto* hider = FindObjectOfType<DisableObjectOnMobile>(/*includeInactive=*/true);
    ASSERT_NE(hider, nullptr);
    GameObject* group = &hider->GetGameObject();
    EXPECT_FALSE(group->ActiveSelf());
    EXPECT_EQ(group->GetTransform().GetChild(0)->GetGameObject().GetComponent<FrameCounter>()->frames, 0);
    // At least 2 rather than exactly 2, because the tree may already have run frames while the
    // load was completing.
    EXPECT_GE(GameObject::Find("Tree")->GetComponent<FrameCounter>()->frames, 2);
}

}  // namespace
}  // namespace WorldTest
