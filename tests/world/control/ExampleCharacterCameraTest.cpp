/*
 * Drives ExampleCharacterCamera step by step through UpdateWithInput and checks where the rig ends
 * up. CameraRoom holds the follow point, the rig and their engine, and walls are box colliders
 * that the rig's own cast has to find. Distances are mostly read after many steps, once the easing
 * has settled, whereas targets and pitch are read after as little as one.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/support/Frames.h"
#include "world/control/ExampleCharacterCamera.h"

namespace {

using namespace Platform;
using TestSupport::kFrame;

// A follow point 1.5 above the origin looking along +z, and the rig behind it, in an engine of its own.
struct CameraRoom {
    CameraRoom() {
        GameObject& point = GameObject::Create("CameraFollowPoint");
        point.GetTransform().SetPosition({0, 1.5f, 0});
        follow = &point.GetTransform();
        rig = &GameObject::Create("CameraRig").AddComponent<ExampleCharacterCamera>();
        rig->SetFollowTransform(follow);
    }
    // A wall across the way back whose face the cast's 0.2 sphere meets at `distance`.
    BoxCollider& WallBehind(float distance, const std::string& name = "Wall") {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition({0, 1.5f, -(distance + 0.2f + 0.5f)});
        auto& c = go.AddComponent<BoxCollider>();
        c.size = {10, 10, 1};
        return c;
    }
    // Calls the rig directly and steps no engine frames. Rotation and zoom are applied again on
    // every step, so a single drag takes Steps(1, ...) followed by steps without input.
    void Steps(int n, glm::vec3 rotation = {0, 0, 0}, float zoom = 0.0f) {
        for (int i = 0; i < n; ++i)
            rig->UpdateWithInput(kFrame, zoom, rotation);
    }

    EngineScope engine;
    Transform* follow = nullptr;
    ExampleCharacterCamera* rig = nullptr;
};

class CameraFixture : public ::testing::Test, public CameraRoom {};

TEST_F(CameraFixture, TheRigStandsBehindTheFollowPointAtItsDistance) {
    Steps(60);
    EXPECT_NEAR(rig->CurrentDistance(), 6.0f, 1e-4f);
    EXPECT_LT(glm::length(rig->GetTransform().Position() - glm::vec3(0, 1.5f, -6)), 1e-3f);
    // A drag of 90 along x turns the rig about the vertical: now behind on the -x side, looking +x.
    Steps(1, {90, 0, 0});
    // The drag went in with one step; these steps without input let the rig settle at its new
    // place.
    Steps(60);
    EXPECT_LT(glm::length(rig->GetTransform().Position() - glm::vec3(-6, 1.5f, 0)), 1e-3f);
    EXPECT_LT(glm::length(rig->GetTransform().Forward() - glm::vec3(1, 0, 0)), 1e-4f);
}

// Dialogue zoom: the camera eases to 5 and back to where the player had it. Obstructed at the start
// it returns to the distance held then; a second start during the dialogue changes nothing.
TEST_F(CameraFixture, ADialogueZoomsInAndBackOut) {
    struct Case {
        const char* name;
        float obstructedAt;  // 0: nothing behind
        bool clearObstruction;
        bool secondStart;
        float during, after;
    };
    // The second-start rows guard the saved distance: if it were taken again during the dialogue,
    // the free camera would save 5 and return to 5 instead of 6. In the freed row the wall is
    // gone, yet the camera returns to 3.2, the distance held when the dialogue began.
    const Case cases[] = {
        {"free", 0, false, false, 5.0f, 6.0f},
        {"started obstructed at 3.2, held there", 3.2f, false, false, 3.2f, 3.2f},
        {"started obstructed, freed during", 3.2f, true, false, 5.0f, 3.2f},
        {"a second start", 0, false, true, 5.0f, 6.0f},
        {"a second start while obstructed", 3.2f, false, true, 3.2f, 3.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a room of its own, so walls and saved distances do not carry over.
        CameraRoom f;
        BoxCollider* wall = c.obstructedAt > 0 ? &f.WallBehind(c.obstructedAt) : nullptr;
        f.Steps(60);
        EXPECT_EQ(f.rig->IsObstructed(), wall != nullptr);
        f.rig->SetCameraZoomDialogue();
        f.Steps(30);
        if (c.secondStart) {
            f.rig->SetCameraZoomDialogue();
            f.Steps(30);
        }
        if (c.clearObstruction)
            wall->GetGameObject().SetActive(false);
        f.Steps(60);
        EXPECT_NEAR(f.rig->CurrentDistance(), c.during, 1e-3f);
        f.rig->ClearCameraZoomDistance();
        f.Steps(90);
        EXPECT_NEAR(f.rig->CurrentDistance(), c.after, 1e-3f);
        // The target is checked as well because a wall can hide a wrong one: with the wall still
        // at 3.2, a target of 6 would show a current distance of 3.2 too.
        EXPECT_NEAR(f.rig->TargetDistance, c.after, 1e-3f);
    }
}

TEST_F(CameraFixture, ZoomIsClampedButTheDialogueDistanceIsNot) {
    Steps(1, {}, 10.0f);
    EXPECT_EQ(rig->TargetDistance, 10.0f);
    Steps(1, {}, -10.0f);
    EXPECT_EQ(rig->TargetDistance, 0.0f);
    // 12 lies beyond the 10 that zoom input was held to. It has to survive a step without zoom, so
    // such a step must not clamp the target.
    rig->DialogueDistance = 12.0f;
    rig->SetCameraZoomDialogue();
    Steps(1);
    EXPECT_EQ(rig->TargetDistance, 12.0f);
}

TEST_F(CameraFixture, ThePitchStaysWithinItsLimits) {
    struct Case {
        const char* name;
        std::vector<float> dragsY;
        bool invertY;
        float pitch;
    };
    // Without inversion the drag is subtracted: -100 would give 100 and is held at 60. The drag of
    // 10 that follows leads to 50 at once; if the excess were kept, 100 - 10 would still be held
    // at 60.
    const Case cases[] = {
        {"a drag down looks up to the limit", {-100}, false, 60},
        {"a drag up looks down to the limit", {200}, false, -30},
        {"within the limits", {-20}, false, 20},
        {"back from the limit at once", {-100, 10}, false, 50},
        {"inverted", {-20}, true, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRoom f;
        f.rig->MinVerticalAngle = -30;
        f.rig->MaxVerticalAngle = 60;
        f.rig->InvertY = c.invertY;
        for (float y : c.dragsY)
            f.Steps(1, {0, y, 0});
        EXPECT_NEAR(f.rig->TargetVerticalAngle(), c.pitch, 1e-4f);
        // Pitched down by the angle about the rig's right.
        EXPECT_NEAR(f.rig->GetTransform().Forward().y, -std::sin(glm::radians(c.pitch)), 1e-4f);
    }
}

// What counts as an obstruction: the nearest hit with a distance above 0 that is not ignored.
TEST_F(CameraFixture, IgnoredAndZeroDistanceHitsDoNotObstruct) {
    struct Case {
        const char* name;
        std::function<void(CameraRoom&)> place;
        bool obstructed;
        float distance;
    };
    const std::vector<Case> cases{
        {"an ignored wall", [](CameraRoom& f) { f.rig->IgnoredColliders.push_back(&f.WallBehind(2)); }, false,
         6},
        {"the avatar's own capsule around the follow point",
         [](CameraRoom&) {
             auto& capsule = GameObject::Create("Avatar").AddComponent<CapsuleCollider>();
             // The follow point at height 1.5 lies at the capsule, so the cast begins in contact
             // with it and the hit has a distance of 0.
             capsule.GetTransform().SetPosition({0, 1, 0});
             capsule.radius = 0.5f;
         },
         false, 6},
        {"a wall beyond an ignored one",
         [](CameraRoom& f) {
             f.rig->IgnoredColliders.push_back(&f.WallBehind(1.5f, "Near"));
             f.WallBehind(4, "Far");
         },
         true, 4},
        {"the nearer of two walls",
         [](CameraRoom& f) {
             // The far wall is created first, so picking the first wall made instead of the
             // nearest would fail here.
             f.WallBehind(4, "Far");
             f.WallBehind(2.5f, "Near");
         },
         true, 2.5f},
        {"a wall beyond the distance", [](CameraRoom& f) { f.WallBehind(7); }, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRoom f;
        c.place(f);
        f.Steps(60);
        EXPECT_EQ(f.rig->IsObstructed(), c.obstructed);
        EXPECT_NEAR(f.rig->CurrentDistance(), c.distance, 1e-3f);
    }
}

TEST_F(CameraFixture, NothingMovesWithoutAFollowPointOrOnInputThatIsNotANumber) {
    Steps(10);
    const glm::vec3 at = rig->GetTransform().Position();
    // Both inputs are NaN in the same step. Were either of them added to the rig's angles or
    // distance, it would stay there and spoil each later position.
    Steps(1, {std::nanf(""), 0, 0}, std::nanf(""));
    EXPECT_LT(glm::length(rig->GetTransform().Position() - at), 1e-4f);
    rig->SetFollowTransform(nullptr);
    // The former follow point moves away after it was released. A rig that still held on to it
    // would move too, hence the exact comparison below.
    follow->SetPosition({10, 0, 0});
    Steps(5, {45, 0, 0});
    EXPECT_EQ(rig->GetTransform().Position(), at);
}

}  // namespace
