#include "world/camera/LockCameraZ.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vcam/VirtualCamera.h"

namespace WorldTest {
namespace {

// The lock sits on a virtual camera that follows a target: the camera's place after the whole pipeline
// is the target's, with z pulled back to the limit, and the aim still looks at the target from there.
TEST(LockCameraZ, KeepsTheCameraInFrontOfTheLimit) {
    Platform::EngineScope engine;
    Platform::GameObject& target = Platform::GameObject::Create("Player");
    Platform::GameObject& rig = Platform::GameObject::Create("Virtual Camera");
    auto& vcam = rig.AddComponent<Platform::VirtualCamera>();
    LockCameraZ& lock = rig.AddComponent<LockCameraZ>();
    vcam.SetFollow(&target.GetTransform());
    vcam.FollowOffset = {0, 0, -2};
    struct Case {
        float limit, targetZ, expectedZ;
    };
    const std::vector<Case> cases = {
        {-10, -3, -10},   // in front of the limit: pulled back to it
        {-10, -10, -12},  // already behind it: stays
        {-10, -8, -10},   // exactly at it
        {2.5f, 5, 2.5f},
    };
    for (const Case& c : cases) {
        lock.m_ZPosition = c.limit;
        target.GetTransform().SetPosition({1, 2, c.targetZ});
        vcam.UpdateCameraState(0.0f);
        EXPECT_EQ(vcam.State().RawPosition, glm::vec3(1, 2, c.expectedZ)) << "target z " << c.targetZ;
    }

    // The aim stage runs after the clamp: looking at the target from the clamped place.
    vcam.SetLookAt(&target.GetTransform());
    lock.m_ZPosition = -10;
    target.GetTransform().SetPosition({0, 0, 0});
    vcam.UpdateCameraState(0.0f);
    const glm::vec3 forward = vcam.State().RawOrientation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    EXPECT_EQ(vcam.State().RawPosition.z, -10.0f);

    // Switched off, it leaves the camera where the body stage put it.
    lock.SetEnabled(false);
    vcam.UpdateCameraState(0.0f);
    EXPECT_EQ(vcam.State().RawPosition.z, -2.0f);
}

TEST(LockCameraZ, DefaultsToMinusTen) {
    Platform::EngineScope engine;
    EXPECT_EQ(Platform::GameObject::Create("Virtual Camera").AddComponent<LockCameraZ>().m_ZPosition, -10.0f);
}

}  // namespace
}  // namespace WorldTest
