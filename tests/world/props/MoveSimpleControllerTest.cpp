/*
 * Checks how MoveSimpleController turns the joystick's axes into steps of equal length in the x-y
 * plane and into a heading in degrees from +x. MoverWorld adds a mover to the joystick's world and
 * runs one frame, without which the mover has no joystick to read. The tests then place the
 * finger, call UpdateMovement themselves and look at the position, YAngle and hasPlayerMoved.
 */
#include "world/props/MoveSimpleController.h"

#include <limits>
#include <vector>

#include "platform/engine/Time.h"
#include "tests/world/JoystickFixture.h"

namespace WorldTest {
namespace {

TEST(MoveSimpleController, GetAngleIsSignedFromTheFirstVectorToTheSecond) {
    struct Case {
        glm::vec2 a, b;
        float degrees;
    };
    // Only directions count, not lengths: (0, 2) to (3, 0) is a plain quarter turn clockwise. The
    // sign flips at the half turn: exactly opposite gives 180, and a hair below it about -179.994,
    // which the tolerance of 0.01 accepts as -180.
    const std::vector<Case> cases = {
        {{1, 0}, {0, 1}, 90},         {{1, 0}, {0, -1}, -90}, {{1, 0}, {-1, 0}, 180},
        {{1, 0}, {1, 0}, 0},          {{1, 0}, {1, 1}, 45},   {{0, 2}, {3, 0}, -90},
        {{1, 0}, {-1, -1e-4f}, -180}, {{0, 0}, {0, 1}, 0},  // no direction to measure from
        {{1, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.a.x << ", " << c.a.y << ") to (" << c.b.x << ", " << c.b.y << ")");
        EXPECT_NEAR(MoveSimpleController::GetAngle(c.a, c.b), c.degrees, 1e-2f);
    }
}

struct MoverWorld : JoystickWorld {
    MoverWorld() {
        GameObject& body = GameObject::Create("Crab");
        mover = &body.AddComponent<MoveSimpleController>();
        Step();  // its first frame finds the joystick
    }
    MoveSimpleController* mover = nullptr;
};

TEST(MoveSimpleController, MovesAlongTheJoysticksDirectionAtItsSpeed) {
    MoverWorld t;
    ASSERT_EQ(t.mover->mobileControls.Get(), t.joystick);
    t.PointAt(kRingCentre + glm::vec2(kTravel, kTravel));  // (1, 1)
    t.mover->UpdateMovement(true);
    // With axes (1, 1) the direction is normalised, so x and y each grow by about 0.707 of this
    // step.
    const float step = Time::fixedDeltaTime() * t.mover->speed;
    const glm::vec3 p = t.mover->GetTransform().Position();
    EXPECT_NEAR(glm::length(p), step, 1e-5f) << "a diagonal moves one step, not 1.41";
    EXPECT_NEAR(p.x, p.y, 1e-6f);
    EXPECT_NEAR(t.mover->YAngle, 45.0f, 1e-3f);
    EXPECT_TRUE(t.mover->hasPlayerMoved);
}

TEST(MoveSimpleController, KeepsItsFacingWhenTheStickIsLetGo) {
    MoverWorld t;
    t.PointAt(kRingCentre + glm::vec2(0, -kTravel));
    t.mover->UpdateMovement(true);
    EXPECT_NEAR(t.mover->YAngle, -90.0f, 1e-3f);
    t.joystick->Clear();
    // The axes still hold the old push until a frame has passed; without this step the mover would
    // walk on.
    t.Step();
    const glm::vec3 before = t.mover->GetTransform().Position();
    t.mover->UpdateMovement(true);
    EXPECT_EQ(t.mover->GetTransform().Position(), before);
    // A zero direction measures as 0 degrees, so taking the heading from a centred stick would
    // turn the mover from -90 to 0.
    EXPECT_NEAR(t.mover->YAngle, -90.0f, 1e-3f);
    EXPECT_FALSE(t.mover->hasPlayerMoved);
}

TEST(MoveSimpleController, StandsWhenMovementIsOffOrItIsNotControlled) {
    MoverWorld t;
    t.PointAt(kRingCentre + glm::vec2(kTravel, 0));
    t.mover->isPlayerMovementEnabled = false;
    t.mover->UpdateMovement(true);
    EXPECT_EQ(t.mover->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_FALSE(t.mover->hasPlayerMoved);

    // Switched on again, so that only the false argument can be what holds the mover in place.
    t.mover->isPlayerMovementEnabled = true;
    t.mover->UpdateMovement(false);
    EXPECT_EQ(t.mover->GetTransform().Position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace WorldTest
