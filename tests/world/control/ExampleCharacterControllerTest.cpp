#include <cmath>
#include <limits>

#include "platform/engine/Vector3.h"
#include "tests/world/ControlFixture.h"

namespace ControlTest {
namespace {

float Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

// The joystick's axes move the avatar in the camera's frame; a diagonal is as long as a straight line.
TEST_F(ControlFixture, TheJoystickMovesInTheCamerasFrameAtLengthOne) {
    Ground();
    Avatar({20, 0, 20});
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        glm::vec2 axes;
        float cameraYaw;
        glm::vec3 move;
        float speed;
    };
    const Case cases[] = {
        {"forward", {0, 1}, 0, {0, 0, 1}, 1},
        {"both axes at 1", {1, 1}, 0, {s, 0, s}, 1},
        {"back left", {-1, -1}, 0, {-s, 0, -s}, 1},
        {"forward with the camera turned right", {0, 1}, 90, {1, 0, 0}, 1},
        {"right with the camera turned round", {1, 0}, 180, {-1, 0, 0}, 1},
        {"centred", {0, 0}, 0, {0, 0, 0}, 0},
        {"not a number", {std::nanf(""), 1}, 0, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.axes);
        input->cameraRotation = Quaternion::Euler(20, c.cameraYaw, 0);  // looking a little down
        Frames(1);
        EXPECT_LT(Near(character->MoveInput(), c.move), 1e-5f);
        EXPECT_EQ(Speed(), c.speed);
        EXPECT_EQ(character->hasPlayerMoved, c.speed > 0);
        // Facing the way the camera looks.
        EXPECT_LT(Near(character->LookInput(), Quaternion::Euler(0, c.cameraYaw, 0) * Vector3::forward),
                  1e-5f);
    }
}

TEST_F(ControlFixture, AGroundSpeedOfFiveOrNineWithSprintHeld) {
    struct Case {
        bool sprint;
        float speed;
    };
    for (const Case c : {Case{false, 5}, Case{true, 9}}) {
        SCOPED_TRACE(c.sprint);
        EngineScope scope;
        scope->Clock().SetFixedDeltaTime(kFrame);
        Ground();
        Avatar({5, 0, 20});
        Hold({1, 0}, c.sprint);
        input->cameraRotation = Quaternion::Euler(0, 0, 0);
        Frames(30);  // up to speed
        const glm::vec3 from = motor->TransientPosition();
        Frames(30);
        EXPECT_NEAR(motor->TransientPosition().x - from.x, c.speed, 0.05f);
        EXPECT_NEAR(motor->TransientPosition().z, 20.0f, 1e-3f);
        EXPECT_EQ(character->MaxStableMoveSpeed, c.speed);
        EXPECT_EQ(Bool("sprinting"), c.sprint);
    }
}

// Left Control toggles walking at 2; with a joystick bound the next frame's input step sets 5 again.
TEST_F(ControlFixture, TheWalkToggleHoldsUntilTheNextJoystickStep) {
    Ground();
    Avatar({20, 0, 20});
    Frames(1);
    EXPECT_EQ(character->MaxStableMoveSpeed, 5.0f);
    Input::Feed().Press(KeyCode::LeftControl);
    Frames(1);
    EXPECT_TRUE(character->walkLock);
    EXPECT_TRUE(Bool("walking"));
    EXPECT_EQ(character->MaxStableMoveSpeed, 2.0f);
    Input::Feed().Release(KeyCode::LeftControl);
    Frames(1);
    EXPECT_EQ(character->MaxStableMoveSpeed, 5.0f);
    EXPECT_TRUE(Bool("walking"));

    // Left Shift sprints while held, also over the joystick's 5.
    Input::Feed().Press(KeyCode::LeftShift);
    Frames(1);
    EXPECT_EQ(character->MaxStableMoveSpeed, 9.0f);
    EXPECT_TRUE(Bool("sprinting"));
    Input::Feed().Release(KeyCode::LeftShift);
    Frames(1);
    EXPECT_EQ(character->MaxStableMoveSpeed, 5.0f);
    EXPECT_FALSE(Bool("sprinting"));
}

TEST_F(ControlFixture, MovementSwitchedOffStandsStillButStillSprints) {
    Ground();
    Avatar({20, 0, 20});
    Frames(2);
    character->isPlayerMovementEnabled = false;
    Hold({1, 1}, true);
    const glm::vec3 before = motor->TransientPosition();
    Frames(15);
    EXPECT_EQ(character->MoveInput(), glm::vec3(0.0f));
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_TRUE(Bool("sprinting"));
    EXPECT_EQ(character->MaxStableMoveSpeed, 9.0f);
    EXPECT_LT(Near(motor->TransientPosition(), before), 1e-3f);
}

TEST_F(ControlFixture, WithoutAJoystickTheAvatarDoesNotMoveAndKeepsItsSpeed) {
    Ground();
    Avatar({20, 0, 20});
    Hold({1, 0});
    Frames(10);
    const float speedParam = Speed();
    character->mobileControls = nullptr;
    Frames(1);
    const glm::vec3 at = motor->TransientPosition();
    Frames(30);
    // Only the run's ebbing: 5 units a second fading at sharpness 15 goes a third of a unit.
    EXPECT_LT(Near(motor->TransientPosition(), at), 0.35f);
    const glm::vec3 still = motor->TransientPosition();
    Frames(30);
    EXPECT_LT(Near(motor->TransientPosition(), still), 1e-3f);
    EXPECT_EQ(character->MoveInput(), glm::vec3(0.0f));
    EXPECT_EQ(character->MaxStableMoveSpeed, 5.0f);
    EXPECT_EQ(speedParam, 1.0f);
}

// Stood on ground tilted by `angle` with the stick centred: within the motor's 60 degree limit the
// avatar stays; beyond it, it slides off downhill (towards -x).
TEST_F(ControlFixture, TheAvatarStandsOnSlopesWithinTheLimitAndSlidesOffSteeperOnes) {
    struct Case {
        float angle;
        bool stays;
    };
    for (const Case c : {Case{30, true}, Case{55, true}, Case{70, false}}) {
        SCOPED_TRACE(c.angle);
        EngineScope scope;
        scope->Clock().SetFixedDeltaTime(kFrame);
        const float rise = 40.0f * std::tan(glm::radians(c.angle));
        Ground(rise);
        Avatar({20, rise * 0.5f + 0.01f, 20});
        Frames(5);
        const glm::vec3 settled = motor->TransientPosition();
        Frames(30);
        EXPECT_EQ(motor->GroundingStatus().IsStableOnGround, c.stays);
        if (c.stays)
            EXPECT_LT(Near(motor->TransientPosition(), settled), 0.02f);
        else
            EXPECT_LT(motor->TransientPosition().x, settled.x - 1.0f);
    }
}

// A wall across the avatar's way at 45 degrees: it slides along, keeping the along-wall share.
TEST_F(ControlFixture, TheAvatarSlidesAlongAWall) {
    Ground();
    Box("Wall", {23, 1, 20}, {1, 2, 40});
    Avatar({21, 0, 10});
    Hold({1, 1});
    Frames(45);
    const glm::vec3 p = motor->TransientPosition();
    EXPECT_NEAR(p.x, 22.0f, 0.02f);
    EXPECT_GT(p.z - 10.0f, 4.0f);  // 5 / sqrt(2) a second for 1.5 s, less the start
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
}

TEST_F(ControlFixture, TheAvatarsOwnCollidersListedAsIgnoredArePassedThrough) {
    Ground();
    BoxCollider& gate = Box("Gate", {22, 1, 20}, {1, 2, 4});
    Avatar({20, 0, 20});
    character->IgnoredColliders.push_back(&gate);
    Hold({1, 0});
    Frames(30);
    EXPECT_GT(motor->TransientPosition().x, 23.0f);
}

TEST_F(ControlFixture, ARemoteAvatarTurnsItsModelToTheReplicatedHeading) {
    Ground();
    Avatar({20, 0, 20}, /*controlled=*/false);
    EXPECT_FALSE(motor->Enabled());
    character->YAngle = 90;
    character->hasPlayerMoved = true;
    Frames(1);
    Transform& model = character->model->GetTransform();
    // One frame: a third of the way (10 × dt), by the normalised linear blend.
    const glm::quat expected = Quaternion::Normalize(
        Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 10.0f / 30.0f));
    EXPECT_NEAR(Quaternion::Angle(model.Rotation(), expected), 0.0f, 0.01f);
    EXPECT_EQ(Speed(), 1.0f);
    Frames(30);
    EXPECT_NEAR(Quaternion::Angle(model.Rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
    EXPECT_EQ(character->GetTransform().Rotation(), Quaternion::Identity());
    EXPECT_EQ(motor->TransientPosition(), glm::vec3(20, 0, 20));
    // A remote controller takes no inputs.
    character->SetInputs(PlayerCharacterInputs{});
    EXPECT_EQ(character->MoveInput(), glm::vec3(0.0f));
}

TEST_F(ControlFixture, AnAddedVelocityIsAppliedOnceAtTheNextStep) {
    Ground();
    Avatar({20, 0, 20});
    Frames(2);
    character->AddVelocity({0, 0, 30});
    Frames(1);
    const float moved = motor->TransientPosition().z - 20.0f;
    EXPECT_NEAR(moved, 1.0f, 0.01f);  // 30 units a second for one step
    // Not added again: the ground's smoothing brings it to rest.
    Frames(30);
    const glm::vec3 at = motor->TransientPosition();
    Frames(30);
    EXPECT_LT(Near(motor->TransientPosition(), at), 1e-3f);
}

}  // namespace
}  // namespace ControlTest
