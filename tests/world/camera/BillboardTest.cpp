/*
 * These tests check small components that turn an object with a camera or target, or pin its
 * depth. Each test opens a fresh engine, places objects, adds the component under test and steps
 * frames, because the effect shows only after a step. It then compares the transform with the
 * camera's, the target's or the pose it was given. Two helpers compare directions and rotations
 * within a tolerance.
 */
#include "world/camera/Billboard.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "tests/support/Frames.h"
#include "world/camera/BillboardText.h"
#include "world/camera/FaceCamera.h"
#include "world/camera/FixPlayerCamZ.h"
#include "world/control/ExampleCharacterCamera.h"

namespace WorldTest {
namespace {

using namespace Platform;

void ExpectSameDirection(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A quaternion and its negative stand for the same rotation, so the sign of the dot product is
// dropped: q against -q gives -1 and still passes. For unit quaternions the 1e-5 tolerance allows
// roughly half a degree.
void ExpectSameRotation(glm::quat a, glm::quat b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

struct FacingWorld {
    void Step(int frames = 1) { engine->StepFrames(frames, TestSupport::kFrame); }
    EngineScope engine;
};

TEST(Billboard, FacesTheFollowCameraAsItTurns) {
    FacingWorld t;
    GameObject& rig = GameObject::Create("Camera Rig");
    rig.AddComponent<ExampleCharacterCamera>();
    rig.GetTransform().SetEulerAngles({20, 45, 0});
    GameObject& sprite = GameObject::Create("Npc Sprite");
    sprite.AddComponent<Billboard>();
    t.Step();
    // Facing the camera means looking against its forward direction, hence the minus sign. The
    // second pose below shows that the sprite is turned again later, not just once at the start.
    ExpectSameDirection(sprite.GetTransform().Forward(), -rig.GetTransform().Forward());

    rig.GetTransform().SetEulerAngles({10, 200, 0});
    t.Step();
    ExpectSameDirection(sprite.GetTransform().Forward(), -rig.GetTransform().Forward());
}

TEST(Billboard, WithoutAFollowCameraItStaysAsPlaced) {
    FacingWorld t;
    // An ordinary camera turned to 90 degrees is present, so a sprite that took its direction from
    // it would leave its 30 degrees.
    GameObject::Create("Plain Camera").AddComponent<Camera>().GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& sprite = GameObject::Create("Npc Sprite");
    sprite.GetTransform().SetEulerAngles({0, 30, 0});
    const glm::quat placed = sprite.GetTransform().Rotation();
    sprite.AddComponent<Billboard>();
    t.Step(2);
    ExpectSameRotation(sprite.GetTransform().Rotation(), placed);
}

TEST(BillboardText, NamePlatesTakeTheMainCamerasRotation) {
    FacingWorld t;
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetEulerAngles({30, 10, 0});
    GameObject& other = GameObject::Create("Other Camera");
    other.AddComponent<Camera>().depth = -1;  // first in the list, but not the main one
    GameObject& plate = GameObject::Create("Name Plate");
    plate.AddComponent<BillboardText>();
    t.Step();
    // The other camera is unrotated, so a plate that copied it would fail here.
    ExpectSameRotation(plate.GetTransform().Rotation(), cam.GetTransform().Rotation());
    cam.GetTransform().SetEulerAngles({45, 270, 0});
    t.Step();
    ExpectSameRotation(plate.GetTransform().Rotation(), cam.GetTransform().Rotation());
}

TEST(FaceCamera, FollowsItsTargetOnlyWhileItHasOne) {
    FacingWorld t;
    GameObject& target = GameObject::Create("Target");
    // The roll of 15 degrees makes the test notice a component that copies the heading alone.
    target.GetTransform().SetEulerAngles({0, 120, 15});
    GameObject& face = GameObject::Create("Face");
    FaceCamera& facing = face.AddComponent<FaceCamera>();
    t.Step();
    ExpectSameRotation(face.GetTransform().Rotation(), Quaternion::Identity());
    facing.target = target;
    t.Step();
    ExpectSameRotation(face.GetTransform().Rotation(), target.GetTransform().Rotation());
}

TEST(FixPlayerCamZ, PinsTheLocalDepthAndKeepsTheRest) {
    FacingWorld t;
    GameObject& parent = GameObject::Create("Player");
    parent.GetTransform().SetPosition({0, 0, 4});
    GameObject& pinned = GameObject::Create("Shadow", parent.GetTransform());
    pinned.GetTransform().SetLocalPosition({1.5f, -2, 6});
    pinned.AddComponent<FixPlayerCamZ>();
    t.Step();
    EXPECT_EQ(pinned.GetTransform().LocalPosition(), glm::vec3(1.5f, -2, -1));
    // The pin acts in the parent's space: local z goes from 6 to -1, and with the parent at 4 the
    // world z is 4 - 1 = 3.
    EXPECT_EQ(pinned.GetTransform().Position(), glm::vec3(1.5f, -2, 3));
}

}  // namespace
}  // namespace WorldTest
