/*
 * Checks which virtual camera is chosen, how a camera works out its state, and how the brain
 * carries that state to the real camera. Cameras and brains are components on game objects in the
 * current engine. Activating a camera's object is what shows it, so the order of SetActive calls
 * decides ties. Some tests call UpdateCameraState directly to look at one camera alone; the others
 * step frames and read the brain's transform. The expected blend positions rest on a frame of a
 * thirtieth of a second.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/support/Frames.h"

namespace {

using namespace Platform;
using TestSupport::kFrame;

// Keeps a camera in front of a z limit after the body stage, and writes down every stage it sees.
class ZLimit : public VirtualCameraExtension {
public:
    // An upper bound for z: larger values are lowered to it and smaller ones are left alone, so -5
    // becomes -10 while -12 stays.
    float limit = -10.0f;
    // Not owned. When null nothing is written down; otherwise the vector has to outlive the
    // callbacks.
    std::vector<std::string>* journal = nullptr;
    void PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) override {
        // Whatever stage is not the body is written as "aim".
        if (journal)
            journal->push_back(stage == CameraStage::Body ? "body" : "aim");
        // Limited after the body stage alone, so the aim stage that follows already works from the
        // corrected position.
        if (stage == CameraStage::Body)
            state.RawPosition.z = std::min(state.RawPosition.z, limit);
    }
};

// Moves its object in the late update, as a follow rig does.
class LateMover : public Component {
public:
    // Added once per frame and not scaled by time, so three frames move the object by three steps.
    glm::vec3 step{1, 0, 0};

protected:
    void LateUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

// The fixture holds one engine for the whole test. Table tests open another EngineScope for each
// case, so cameras of an earlier case cannot compete in the next one.
class VirtualCameraTest : public ::testing::Test {
public:
    // The new object is active from the start, so the camera counts as shown at once. A test that
    // wants it hidden has to deactivate it afterwards.
    VirtualCamera& Vcam(const std::string& name, glm::vec3 at, int priority = 10) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        auto& v = go.AddComponent<VirtualCamera>();
        v.Priority = priority;
        return v;
    }
    CameraBrain& Brain() {
        GameObject& go = GameObject::Create("Main Camera");
        return go.AddComponent<CameraBrain>();
    }
    // Steps the fixture's engine. A case with its own scope has to step that scope instead.
    void Frames(int n) { engine->StepFrames(n, kFrame); }
    EngineScope engine;
};

TEST_F(VirtualCameraTest, TheHighestPriorityDrivesAndAmongEqualsTheLastShown) {
    struct Case {
        const char* name;
        std::vector<std::string> steps;  // "+X" shows X, "-X" hides X
        const char* drives;              // nullptr: none
    };
    const std::vector<Case> cases{
        {"higher priority wins over later shown", {"+A", "+Low"}, "A"},
        {"equal priorities: the last shown", {"+A", "+B"}, "B"},
        {"shown in the other order", {"+B", "+A"}, "A"},
        {"hiding the driver hands back", {"+A", "+B", "-B"}, "A"},
        {"shown again it is last again", {"+A", "+B", "-A", "+A"}, "A"},
        {"only a lower one left", {"+A", "+Low", "-A"}, "Low"},
        {"all hidden", {"+A", "-A"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScope scope;
        std::vector<VirtualCamera*> cams{&Vcam("A", {}), &Vcam("B", {}), &Vcam("Low", {}, 5)};
        // Creating the cameras has already shown them, so all are hidden first and the steps alone
        // decide who was shown last.
        for (VirtualCamera* v : cams)
            v->GetGameObject().SetActive(false);
        for (const std::string& s : c.steps) {
            // "+B" looks up the camera named "B" and activates it. A step has to name one of the
            // three cameras, because the result of the search is used directly.
            auto it =
                std::find_if(cams.begin(), cams.end(), [&](auto* v) { return v->Name() == s.substr(1); });
            (*it)->GetGameObject().SetActive(s[0] == '+');
        }
        VirtualCamera* drives = VirtualCamera::Highest();
        if (c.drives) {
            ASSERT_NE(drives, nullptr) << c.drives;
        }
        EXPECT_EQ(drives ? drives->Name() : "none", c.drives ? c.drives : "none");
    }
}

TEST_F(VirtualCameraTest, ExtensionsRunAfterTheBodyThenTheAimAndMayMoveTheRawPosition) {
    struct Case {
        float followZ;
        float expectedZ;
    };
    // The target stands at followZ - 2 and the offset adds 2, so the body stage arrives at
    // followZ. The limit of -10 then turns -5 into -10 and leaves -12 as it is.
    for (const Case c : {Case{-5, -10}, Case{-12, -12}}) {
        SCOPED_TRACE(c.followZ);
        EngineScope scope;
        GameObject& target = GameObject::Create("Target");
        target.GetTransform().SetPosition({0, 0, c.followZ - 2});
        VirtualCamera& v = Vcam("Cam", {});
        v.SetFollow(&target.GetTransform());
        v.FollowOffset = {0, 0, 2};
        GameObject& look = GameObject::Create("Look");
        look.GetTransform().SetPosition({0, 0, 20});
        v.SetLookAt(&look.GetTransform());
        std::vector<std::string> journal;
        v.GetGameObject().AddComponent<ZLimit>().journal = &journal;
        // No brain and no frame are involved: this one call runs both stages and writes the
        // position to the state and to the transform.
        v.UpdateCameraState(kFrame);
        EXPECT_EQ(journal, (std::vector<std::string>{"body", "aim"}));
        EXPECT_EQ(v.State().RawPosition, glm::vec3(0, 0, c.expectedZ));
        EXPECT_EQ(v.GetTransform().Position(), glm::vec3(0, 0, c.expectedZ));
        // The aim looks from where the extension left it, straight along +z at the target.
        EXPECT_NEAR(glm::length(v.State().RawOrientation * glm::vec3(0, 0, 1) - glm::vec3(0, 0, 1)), 0.0f,
                    1e-5f);
    }
}

TEST_F(VirtualCameraTest, TheLookAtTargetIsSetAndClearedAndADestroyedOneReadsAsNone) {
    VirtualCamera& v = Vcam("Cam", {0, 0, 0});
    // Turned 90 degrees about y, the camera looks along +x, which is the direction expected
    // whenever there is no target.
    v.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject& target = GameObject::Create("Target");
    target.GetTransform().SetPosition({0, 5, 0});
    const auto forward = [&] { return v.State().RawOrientation * glm::vec3(0, 0, 1); };

    v.SetLookAt(&target.GetTransform());
    v.UpdateCameraState(kFrame);
    // The target is straight overhead, so the view runs along +y. Only the forward direction is
    // compared, which leaves the roll open.
    EXPECT_NEAR(glm::length(forward() - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);

    v.SetLookAt(nullptr);
    // Set again so that the expected direction does not depend on what the aimed update left in
    // the transform.
    v.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    v.UpdateCameraState(kFrame);
    EXPECT_NEAR(glm::length(forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

    v.SetLookAt(&target.GetTransform());
    Destroy(&target);
    // Steps a frame after Destroy, before the target is read back as none.
    Frames(1);
    EXPECT_EQ(v.LookAt(), nullptr);
    v.UpdateCameraState(kFrame);
    EXPECT_NEAR(glm::length(forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(VirtualCameraTest, TheBrainTakesTheFirstCameraAtOnceAndBlendsToTheNext) {
    struct Case {
        const char* name;
        CameraBlendDefinition::Style style;
        float time;
        int frames;  // after the switch
        float x;
        bool blending;
    };
    using S = CameraBlendDefinition::Style;
    // A blend of 1.2 s is 36 frames, so 9 frames are t = 0.25. Linear gives 10 * 0.25 = 2.5; eased
    // gives t * t * (3 - 2t) = 0.15625, so 1.5625. At 18 frames both curves would be at 5, and at
    // 36 the blend is over.
    const Case cases[] = {
        {"linear, a quarter in", S::Linear, 1.2f, 9, 2.5f, true},
        {"eased, a quarter in", S::EaseInOut, 1.2f, 9, 1.5625f, true},
        {"eased, half way", S::EaseInOut, 1.2f, 18, 5.0f, true},
        {"done", S::EaseInOut, 1.2f, 36, 10.0f, false},
        {"a cut", S::Cut, 1.2f, 1, 10.0f, false},
        {"no time is a cut", S::Linear, 0.0f, 1, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScope scope;
        CameraBrain& brain = Brain();
        brain.DefaultBlend = {c.style, c.time};
        VirtualCamera& a = Vcam("A", {0, 0, 0});
        VirtualCamera& b = Vcam("B", {10, 0, 0});
        // Hidden for the first frame so that the brain starts on A without a blend. Showing B
        // later makes it the last shown of two equal priorities, which starts the switch.
        b.GetGameObject().SetActive(false);
        scope->StepFrames(1, kFrame);
        EXPECT_EQ(brain.GetTransform().Position(), glm::vec3(0, 0, 0));
        EXPECT_FALSE(brain.IsBlending());
        b.GetGameObject().SetActive(true);
        scope->StepFrames(c.frames, kFrame);
        EXPECT_EQ(brain.ActiveVirtualCamera(), &b);
        EXPECT_NEAR(brain.GetTransform().Position().x, c.x, 1e-3f);
        EXPECT_EQ(brain.IsBlending(), c.blending);
        (void)a;
    }
}

TEST_F(VirtualCameraTest, ASwitchDuringABlendStartsFromTheViewOfThatMoment) {
    CameraBrain& brain = Brain();
    brain.DefaultBlend = {CameraBlendDefinition::Style::Linear, 1.0f};
    VirtualCamera& a = Vcam("A", {0, 0, 0});
    VirtualCamera& b = Vcam("B", {10, 0, 0});
    b.GetGameObject().SetActive(false);
    Frames(1);
    std::vector<std::string> activated;
    // Subscribed after the first frame, so the initial activation of A is not in the list.
    auto token = brain.CameraActivated.Subscribe([&](VirtualCamera* now, VirtualCamera* before) {
        activated.push_back((now ? now->Name() : "none") + " after " + (before ? before->Name() : "none"));
    });
    b.GetGameObject().SetActive(true);
    Frames(15);  // half way: x = 5
    // Kept because the way back is measured from here: one frame later x should be 5 * 29 / 30,
    // about 4.83, not a jump to B's 10 or A's 0.
    const float x = brain.GetTransform().Position().x;
    EXPECT_NEAR(x, 5.0f, 1e-3f);
    b.GetGameObject().SetActive(false);
    Frames(1);
    // One frame of a one-second blend back towards A from 5.
    EXPECT_NEAR(brain.GetTransform().Position().x, x * (1.0f - 1.0f / 30.0f), 1e-3f);
    EXPECT_EQ(activated, (std::vector<std::string>{"B after A", "A after B"}));
    (void)a;
}

TEST_F(VirtualCameraTest, TheBrainPlacesTheViewAfterTheFramesLateUpdates) {
    CameraBrain& brain = Brain();
    GameObject& rig = GameObject::Create("Rig");
    rig.AddComponent<LateMover>();
    VirtualCamera& v = Vcam("Cam", {});
    v.SetFollow(&rig.GetTransform());
    v.FollowOffset = {0, 2, -6};
    // The rig moves one unit in each late update, so x is 3 after three frames. A brain that ran
    // before the late updates would still show 2.
    Frames(3);
    EXPECT_EQ(brain.GetTransform().Position(), glm::vec3(3, 2, -6));
}

TEST_F(VirtualCameraTest, WithoutVirtualCamerasTheBrainLeavesTheCameraAlone) {
    CameraBrain& brain = Brain();
    brain.GetTransform().SetPosition({1, 2, 3});
    Frames(2);
    EXPECT_EQ(brain.GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
}

}  // namespace
