/*
 * Calls the camera's pipeline callback directly, with no frame run, and reads back the position it
 * edits in place: in the body stage z is capped at m_ZPosition, and in the aim stage it stays as
 * it was.
 */
#include "world/LockCameraZ.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace WorldTest {
namespace {

TEST(LockCameraZ, KeepsTheBodyStageInFrontOfTheLimit) {
    Platform::EngineScope engine;
    LockCameraZ& lock = Platform::GameObject::Create("Virtual Camera").AddComponent<LockCameraZ>();
    using Stage = LockCameraZ::Stage;
    struct Case {
        float limit;
        Stage stage;
        float z, expected;
    };
    const std::vector<Case> cases = {
        {-10, Stage::Body, -5, -10},  // behind the limit: pulled back to it
        {-10, Stage::Body, -12, -12}, {-10, Stage::Body, -10, -10},
        {-10, Stage::Aim, -5, -5},  // only the body stage places the camera
        {-10, Stage::Aim, 3, 3},      {2.5f, Stage::Body, 7, 2.5f},
    };
    // One component serves every case, so the limit is set again before each call. Comparing the
    // whole vector also proves that x and y come through untouched.
    for (const Case& c : cases) {
        lock.m_ZPosition = c.limit;
        glm::vec3 position{1, 2, c.z};
        lock.PostPipelineStageCallback(c.stage, position);
        EXPECT_EQ(position, glm::vec3(1, 2, c.expected)) << "z " << c.z << " at stage " << int(c.stage);
    }
}

// Nothing assigns the limit before it is read, so this pins its initial value.
TEST(LockCameraZ, DefaultsToMinusTen) {
    Platform::EngineScope engine;
    EXPECT_EQ(Platform::GameObject::Create("Virtual Camera").AddComponent<LockCameraZ>().m_ZPosition, -10.0f);
}

}  // namespace
}  // namespace WorldTest
