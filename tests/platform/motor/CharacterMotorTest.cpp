/*
 * Drives a capsule motor over terrain, boxes and walls and checks where it ends up, what it
 * reports about the ground and which controller callbacks it makes. A test lays out the ground,
 * creates the capsule with Character, sets a wish on the fixture's controller and advances with
 * Frames. The controller's Update copies that wish, and a later fixed step turns it into velocity.
 * Character has to run first, since the controller pointer is null until then.
 */
#include <cmath>
#include <limits>

#include "platform/engine/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/platform/motor/MotorFixture.h"

namespace MotorTest {
namespace {

// Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
// the clamp. Neither vector may be zero.
float Degrees(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST_F(MotorFixture, ACapsuleDroppedOnTheTerrainStandsOnItsSurface) {
    // A rise of zero gives flat ground, here at height 2, so the capsule starts one metre above
    // it.
    Slope(0.0f, 2.0f);
    CharacterMotor& motor = Character({10, 3, 10});
    Frames(45);
    EXPECT_NEAR(motor.TransientPosition().y, 2.0f, 0.01f);
    EXPECT_NEAR(motor.GetTransform().Position().y, 2.0f, 0.01f);
    const auto& g = motor.GroundingStatus();
    EXPECT_TRUE(g.FoundAnyGround);
    EXPECT_TRUE(g.IsStableOnGround);
    EXPECT_FALSE(g.SnappingPrevented);
    EXPECT_NEAR(g.GroundPoint.y, 2.0f, 0.01f);
    EXPECT_LT(Degrees(g.GroundNormal, {0, 1, 0}), 0.5f);
    // On flat ground both sides of the contact see the same surface, so the inner and outer
    // normals equal the main one.
    EXPECT_EQ(g.InnerGroundNormal, g.GroundNormal);
    EXPECT_EQ(g.OuterGroundNormal, g.GroundNormal);
}

// Standing still on ground tilted by `angle`: within the 60 degree limit it holds; beyond, it slides off
// downhill. Terrain and a turned box both count as ground.
TEST_F(MotorFixture, GroundIsStableOnlyWithinTheSlopeLimit) {
    struct Case {
        const char* name;
        bool terrain;
        float angle;
        bool stable;
    };
    const Case cases[] = {
        {"gentle terrain", true, 20, true},  {"steep terrain within", true, 50, true},
        {"terrain beyond", true, 70, false}, {"gentle box", false, 20, true},
        {"box within", false, 50, true},     {"box beyond", false, 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an engine of its own, so ground from an earlier case is not in the way.
        // The fixture set the fixed step only on its own engine, so it is set again here.
        EngineScope scope;
        scope->Clock().SetFixedDeltaTime(kFrame);
        glm::vec3 start, normal;
        if (c.terrain) {
            // The terrain is 20 wide, so an angle of 50 degrees needs a rise of about 23.8. At x =
            // 10 the ground is at half the rise.
            const float rise = 20.0f * std::tan(glm::radians(c.angle));
            Slope(rise);
            start = {10, rise * 0.5f + 0.02f, 10};
            // The ground height grows by tan(angle) per unit of x, which makes (-tan, 1, 0)
            // perpendicular to it.
            normal = glm::normalize(glm::vec3(-std::tan(glm::radians(c.angle)), 1, 0));
        } else {
            // Turned about z: the top face's normal leans towards -x, so downhill is -x too.
            BoxCollider& box = Box("Ramp", {0, 0, 0}, {40, 1, 40}, {0, 0, c.angle});
            normal = box.GetTransform().Up();
            // The first term reaches the top face, half the box's thickness from its centre. On a
            // tilted face the round end of radius 0.5 touches beside its lowest point, so the foot
            // hangs 0.5 / cos(angle) - 0.5 above the face: about 0.28 at 50 degrees. The remaining
            // 0.05 is clearance.
            start = normal * 0.5f + glm::vec3(0, 0.05f, 0) +
                    glm::vec3(0, 0.5f / std::cos(glm::radians(c.angle)) - 0.5f, 0);
        }
        CharacterMotor& motor = Character(start);
        Frames(5);
        // Measured after a few frames, so that coming to rest from the start pose does not count
        // as sliding.
        const glm::vec3 settled = motor.TransientPosition();
        Frames(30);
        const auto& g = motor.GroundingStatus();
        EXPECT_EQ(g.IsStableOnGround, c.stable);
        if (c.stable) {
            EXPECT_LT(glm::length(motor.TransientPosition() - settled), 0.02f);
            EXPECT_LT(Degrees(g.GroundNormal, normal), 1.0f);
        } else {
            // The double cross product removes from straight down its part along the normal,
            // leaving the steepest way down the surface. It would be zero on level ground, but
            // each case here is tilted.
            const glm::vec3 downhill =
                glm::normalize(glm::cross(glm::cross(normal, glm::vec3(0, -1, 0)), normal));
            EXPECT_GT(glm::dot(motor.TransientPosition() - settled, downhill), 1.0f);
        }
        for (float v :
             {motor.TransientPosition().x, motor.TransientPosition().y, motor.TransientPosition().z})
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(MotorFixture, WalkingUpAndDownAStableSlopeKeepsToTheGround) {
    const float rise = 20.0f * std::tan(glm::radians(25.0f));
    Slope(rise);
    // x = 4 is a fifth of the terrain's width, so the ground there is at a fifth of the rise.
    CharacterMotor& motor = Character({4, rise * 0.2f + 0.02f, 10});
    Frames(3);
    controller->wanted = {1, 0, 0};
    Frames(45);
    const glm::vec3 up = motor.TransientPosition();
    EXPECT_GT(up.x, 9.0f);
    EXPECT_NEAR(up.y, rise * up.x / 20.0f, 0.05f);
    EXPECT_TRUE(motor.GroundingStatus().IsStableOnGround);
    controller->wanted = {-1, 0, 0};
    Frames(45);
    const glm::vec3 down = motor.TransientPosition();
    EXPECT_LT(down.x, up.x - 4.0f);
    EXPECT_NEAR(down.y, rise * down.x / 20.0f, 0.05f);
    EXPECT_TRUE(motor.GroundingStatus().IsStableOnGround);
}

// A wall along x = 3 (its face at 2.5); the capsule walks at 45 degrees into it.
TEST_F(MotorFixture, ACapsuleSlidesAlongAWallItWalksInto) {
    Slope(0.0f);
    BoxCollider& wall = Box("Wall", {3, 1, 10}, {1, 2, 20});
    CharacterMotor& motor = Character({1, 0, 2});
    Frames(2);
    controller->wanted = glm::normalize(glm::vec3(1, 0, 1));
    controller->journalOn = true;
    Frames(30);
    const glm::vec3 p = motor.TransientPosition();
    // The wall's face at 2.5 less the radius of 0.5 leaves the capsule's centre at 2.
    EXPECT_LE(p.x, 2.0f + 0.01f);
    EXPECT_GT(p.x, 1.9f);
    // Free it would have gone 5/sqrt(2) m a second along z; along the wall it keeps most of that.
    EXPECT_GT(p.z - 2.0f, 3.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
    EXPECT_TRUE(motor.GroundingStatus().IsStableOnGround);
    EXPECT_NE(std::find(controller->journal.begin(), controller->journal.end(), "movement hit Wall"),
              controller->journal.end());
    // The part of the velocity that points into the wall must be gone, not merely blocked anew in
    // each step.
    EXPECT_LT(motor.BaseVelocity().x, 0.05f);

    // Refused by the controller, the same wall is walked through.
    controller->refused.push_back(&wall);
    controller->wanted = {1, 0, 0};
    Frames(30);
    // The wall's far face is at 3.5, so the centre has passed right through.
    EXPECT_GT(motor.TransientPosition().x, 3.5f);
}

TEST_F(MotorFixture, ACapsuleStopsInTheCornerOfTwoWalls) {
    Slope(0.0f);
    Box("East", {3, 1, 10}, {1, 2, 20});
    Box("North", {2, 1, 6}, {10, 2, 1});
    CharacterMotor& motor = Character({1, 0, 2});
    Frames(2);
    controller->wanted = glm::normalize(glm::vec3(1, 0, 1));
    Frames(45);
    const glm::vec3 p = motor.TransientPosition();
    // The walls' faces are at x = 2.5 and z = 5.5; less the radius, the centre stops at 2 and 5.
    EXPECT_NEAR(p.x, 2.0f, 0.02f);
    EXPECT_NEAR(p.z, 5.0f, 0.02f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
}

TEST_F(MotorFixture, ACapsuleStandsOnABoxAndStepsOffItsEdge) {
    Slope(0.0f);
    Box("Crate", {5, 0.5f, 5}, {4, 1, 4});
    // The crate's top is at height 1 and its edge at x = 7, so beyond 7.5 no part of the capsule
    // is above it.
    CharacterMotor& motor = Character({5, 1.5f, 5});
    Frames(20);
    EXPECT_NEAR(motor.TransientPosition().y, 1.0f, 0.01f);
    EXPECT_EQ(motor.GroundingStatus().GroundCollider.Get()->Name(), "Crate");
    controller->wanted = {1, 0, 0};
    Frames(30);
    EXPECT_GT(motor.TransientPosition().x, 8.0f);
    EXPECT_NEAR(motor.TransientPosition().y, 0.0f, 0.01f);
    EXPECT_EQ(motor.GroundingStatus().GroundCollider.Get()->Name(), "Terrain");
}

TEST_F(MotorFixture, TheCharactersOwnCollidersAndTriggersAreNeverHit) {
    Slope(0.0f);
    CharacterMotor& motor = Character({5, 0, 5});
    auto& own = motor.GetGameObject().AddComponent<CapsuleCollider>();
    own.center = {0, 1, 0};
    GameObject& child = GameObject::Create("Sensor");
    // Keeping the local pose puts the child on the character, so its box surrounds the capsule
    // wherever it walks.
    child.GetTransform().SetParent(&motor.GetTransform(), false);
    child.AddComponent<BoxCollider>().size = {3, 3, 3};
    // The trigger spans x = 6 to 8, right across the path.
    Box("Zone", {7, 1, 5}, {1, 2, 4}).isTrigger = true;
    controller->journalOn = true;
    controller->wanted = {1, 0, 0};
    Frames(30);
    EXPECT_GT(motor.TransientPosition().x, 8.0f);
    for (const std::string& line : controller->journal)
        EXPECT_EQ(line.find("Sensor"), std::string::npos) << line;
    EXPECT_EQ(std::find(controller->journal.begin(), controller->journal.end(), "movement hit Zone"),
              controller->journal.end());
}

// The fixed step runs before the frame's updates, so input stored in an update moves the capsule from
// the next frame on.
TEST_F(MotorFixture, InputStoredInAnUpdateMovesTheCapsuleTheFrameAfter) {
    Slope(0.0f);
    CharacterMotor& motor = Character({5, 0, 5});
    Frames(2);
    const glm::vec3 before = motor.TransientPosition();
    controller->wanted = {0, 0, 1};
    // The step of this frame still uses the old wish; the update after it copies the new one for
    // the next step.
    Frames(1);
    EXPECT_EQ(motor.TransientPosition(), before);
    Frames(1);
    EXPECT_GT(motor.TransientPosition().z, before.z);
}

TEST_F(MotorFixture, OneStepCallsTheControllerInOrder) {
    Slope(0.0f);
    Box("Post", {5, 1, 5.6f}, {1, 2, 1});
    CharacterMotor& motor = Character({5, 0, 4.9f});  // reaching 0.2 into the post
    controller->journalOn = true;
    // Calls the step directly, so no update runs and the wish stays zero; the only sideways
    // movement comes from resolving the overlap.
    motor.Simulate(kFrame);
    // The journal drops a line equal to the one before it, so repeated identical callbacks in a
    // row appear once.
    const std::vector<std::string> expected{
        "before", "overlap Post", "ground hit Terrain", "grounded", "rotation", "velocity", "after"};
    EXPECT_EQ(controller->journal, expected);
    // The post's near face is at z = 5.1, so the capsule is pushed back until its centre is a
    // radius away.
    EXPECT_NEAR(motor.TransientPosition().z, 4.6f, 0.01f);
}

TEST_F(MotorFixture, SetPositionMovesTheTransformAtOnceAndAMovedTransformIsTaken) {
    Slope(0.0f);
    CharacterMotor& motor = Character({5, 0, 5});
    Frames(2);
    motor.SetPosition({8, 0, 8});
    EXPECT_EQ(motor.GetTransform().Position(), glm::vec3(8, 0, 8));
    EXPECT_EQ(motor.TransientPosition(), glm::vec3(8, 0, 8));
    // Moves the transform behind the motor's back; the next step has to start from there instead
    // of restoring its own position.
    motor.GetTransform().SetPosition({2, 0, 3});
    Frames(1);
    EXPECT_NEAR(glm::length(motor.TransientPosition() - glm::vec3(2, 0, 3)), 0.0f, 1e-4f);
    // A position with a NaN is refused whole, so the last good one stays.
    motor.SetPosition({std::nanf(""), 0, 0});
    EXPECT_NEAR(glm::length(motor.TransientPosition() - glm::vec3(2, 0, 3)), 0.0f, 1e-4f);
}

TEST_F(MotorFixture, ANonFiniteVelocityFromTheControllerMovesNothing) {
    Slope(0.0f);
    CharacterMotor& motor = Character({5, 0, 5});
    Frames(2);
    const glm::vec3 before = motor.TransientPosition();
    // Zero times infinity is NaN, so even the step taken before the wish arrives gets a velocity
    // that is not finite.
    controller->speed = std::numeric_limits<float>::infinity();
    controller->wanted = {1, 0, 0};
    Frames(3);
    EXPECT_EQ(motor.BaseVelocity(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::length(motor.TransientPosition() - before), 0.0f, 1e-4f);
}

TEST_F(MotorFixture, ADisabledMotorOrOneWithoutAControllerStandsStill) {
    // There is no ground in this test, so a motor that simulated with its controller would fall at
    // once.
    CharacterMotor& motor = Character({5, 3, 5});
    motor.SetEnabled(false);
    Frames(5);
    EXPECT_EQ(motor.TransientPosition(), glm::vec3(5, 3, 5));
    motor.SetEnabled(true);
    motor.SetCharacterController(nullptr);
    Frames(5);
    EXPECT_EQ(motor.TransientPosition(), glm::vec3(5, 3, 5));
}

TEST_F(MotorFixture, TheTangentToASurfaceIsDefinedForEveryDirection) {
    CharacterMotor& motor = Character({0, 0, 0});
    const glm::vec3 slope = glm::normalize(glm::vec3(-1, 1, 0));
    struct Case {
        const char* name;
        glm::vec3 d, n, expected;
    };
    const float s = std::sqrt(0.5f);
    // The result has unit length whatever the length of the input, as (0, 0, 2) shows. Where no
    // tangent exists it is zero, not NaN, so the walking controller can scale it by a speed
    // without a check.
    const Case cases[] = {
        {"forward on flat ground", {0, 0, 2}, {0, 1, 0}, {0, 0, 1}},
        {"uphill on a slope", {1, 0, 0}, slope, {s, s, 0}},
        {"across a slope stays level", {0, 0, 1}, slope, {0, 0, 1}},
        {"zero direction", {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
        {"straight up", {0, 3, 0}, {0, 1, 0}, {0, 0, 0}},
        {"zero normal", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 t = motor.GetDirectionTangentToSurface(c.d, c.n);
        EXPECT_NEAR(glm::length(t - c.expected), 0.0f, 1e-5f);
    }
}

TEST_F(MotorFixture, CapsuleDimensionsRefuseWhatIsNotAShape) {
    CharacterMotor& motor = Character({0, 0, 0});
    EXPECT_FALSE(motor.SetCapsuleDimensions(0, 2, 1));
    EXPECT_FALSE(motor.SetCapsuleDimensions(0.5f, std::nanf(""), 1));
    EXPECT_FALSE(motor.SetCapsuleDimensions(-1, 2, 1));
    // The refused calls leave the radius set by Character in place.
    EXPECT_EQ(motor.CapsuleRadius(), 0.5f);
    EXPECT_TRUE(motor.SetCapsuleDimensions(0.4f, 0.2f, 0.4f));
    // A capsule cannot be shorter than its two round ends, so the height of 0.2 is raised to twice
    // the radius, 0.8.
    EXPECT_EQ(motor.CapsuleHeight(), 0.8f);
}

}  // namespace
}  // namespace MotorTest
