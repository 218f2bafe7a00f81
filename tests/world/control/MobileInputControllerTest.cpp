/*
 * Places a finger on the on-screen joystick and checks what follows from it: PointPosition, the
 * finger's offset in shares of the knob's travel and at most 1 long; the knob's place on screen;
 * and Coordinate, whose axes are each -1, 0 or 1. The first two change as soon as the pointer
 * event is handled, while Coordinate is renewed once a frame, so a test that calls a handler
 * directly must Step before the axes follow. The last test sends touches through the event system
 * instead of pointing at the ring itself.
 */
#include "world/control/MobileInputController.h"

#include <cmath>
#include <limits>
#include <vector>

#include "tests/world/JoystickFixture.h"

namespace WorldTest {
namespace {

// Each axis is rounded by itself after the offset is limited to length 1. (-3, -3) is first cut to
// about (-0.707, -0.707) and then rounds to (-1, -1). At the ring's edge an axis switches on once
// its share passes a half, so a finger between 30 and 60 degrees gives a diagonal.
TEST(MobileInputController, AxesSnapToWholeNumbersHalfToEven) {
    struct Case {
        glm::vec2 finger;  // in shares of the knob's travel from the ring's centre
        glm::vec2 axes;
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, {0, 0}},     {{0.707f, 0.707f}, {1, 1}},  // 45 degrees: a diagonal
        {{0.5f, 0.866f}, {0, 1}},                                // exactly a half gives 0
        {{0.4f, 0.3f}, {0, 0}},                                  // inside the dead middle
        {{0.52f, 0.0f}, {1, 0}},                                 // just past the half
        {{-0.5f, -0.52f}, {0, -1}},                              // negative halves go to 0 as well
        {{-0.6f, 0.6f}, {-1, 1}},   {{-3.0f, -3.0f}, {-1, -1}},  // far outside, clamped onto the ring's edge
        {{0.0f, -40.0f}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger " << c.finger.x << ", " << c.finger.y);
        JoystickWorld t;
        t.PointAt(kRingCentre + c.finger * kTravel);
        EXPECT_EQ(t.joystick->Coordinate(), c.axes);
        // The small allowance is for float rounding when the offset is scaled back to length 1.
        EXPECT_LE(glm::length(t.joystick->PointPosition), 1.0f + 1e-6f);
    }
}

TEST(MobileInputController, AFingerOutsideTheRingStopsTheKnobAtItsEdge) {
    JoystickWorld t;
    t.PointAt(kRingCentre + glm::vec2(300, 400));  // 500 pixels away along (0.6, 0.8)
    EXPECT_NEAR(t.joystick->PointPosition.x, 0.6f, 1e-5f);
    EXPECT_NEAR(t.joystick->PointPosition.y, 0.8f, 1e-5f);
    EXPECT_NEAR(t.KnobCentre().x, kRingCentre.x + 0.6f * kTravel, 1e-3f);
    EXPECT_NEAR(t.KnobCentre().y, kRingCentre.y + 0.8f * kTravel, 1e-3f);
}

TEST(MobileInputController, OffsetScalesTheKnobsTravelButNotTheAxes) {
    JoystickWorld t;
    // The knob is drawn at half its travel while the finger stands at the full travel, so the axis
    // still reads 1; taken from the knob's place it would be 0.5 and round to 0.
    t.joystick->offset = 0.5f;
    t.PointAt(kRingCentre + glm::vec2(kTravel, 0));
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(1, 0));
    EXPECT_NEAR(t.KnobCentre().x, kRingCentre.x + 0.5f * kTravel, 1e-3f);
}

TEST(MobileInputController, PointerUpCentresTheKnobAtOnceAndTheAxesNextFrame) {
    JoystickWorld t;
    t.PointAt(kRingCentre + glm::vec2(kTravel, kTravel));
    ASSERT_EQ(t.joystick->Coordinate(), glm::vec2(1, 1));

    PointerEventData up;
    up.position = kRingCentre + glm::vec2(kTravel, kTravel);
    // Calls the handler without stepping a frame, which makes the state between the event and the
    // next frame visible: the knob is already centred and the axes are still old.
    t.joystick->OnPointerUp(up);
    EXPECT_EQ(t.KnobCentre(), kRingCentre);
    EXPECT_EQ(t.joystick->PointPosition, glm::vec2(0, 0));
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(1, 1)) << "the outputs are read once a frame";
    t.Step();
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(0, 0));
}

TEST(MobileInputController, ClearActsAsAPointerUp) {
    JoystickWorld t;
    t.PointAt(kRingCentre + glm::vec2(-kTravel, 0));
    t.joystick->Clear();
    t.Step();
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(0, 0));
    EXPECT_EQ(t.KnobCentre(), kRingCentre);
}

// With no room to move sideways, dividing the finger's x offset by the travel would give infinity,
// so that axis has to be held at 0.
TEST(MobileInputController, AKnobAsWideAsItsRingGivesNoTravelOnThatAxis) {
    JoystickWorld t({200, 100});  // full width, half height
    t.PointAt(kRingCentre + glm::vec2(kTravel, kTravel));
    EXPECT_EQ(t.joystick->PointPosition.x, 0.0f);
    // Exactly 1 although the finger points diagonally: x is dropped before the length is limited.
    // The other way round, y would end at about 0.707.
    EXPECT_EQ(t.joystick->PointPosition.y, 1.0f);
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(0, 1));
    EXPECT_EQ(t.KnobCentre(), kRingCentre + glm::vec2(0, kTravel));
}

TEST(MobileInputController, ANonFinitePointerMovesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A bad value in either component, or in both, rejects the whole position.
    for (const glm::vec2 bad : {glm::vec2(nan, 200), glm::vec2(200, inf), glm::vec2(-inf, nan)}) {
        JoystickWorld t;
        // A valid push comes first, so that ignoring the bad pointer, which keeps (1, 0), can be
        // told apart from resetting the stick to its centre.
        t.PointAt(kRingCentre + glm::vec2(kTravel, 0));
        const glm::vec2 knob = t.KnobCentre();
        t.PointAt(bad);
        EXPECT_EQ(t.joystick->PointPosition, glm::vec2(1, 0));
        EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(1, 0));
        EXPECT_EQ(t.KnobCentre(), knob);
    }
}

TEST(MobileInputController, ATouchOnTheRingDrivesItThroughTheEventSystem) {
    JoystickWorld t;
    // Slightly off the vertical: the 5 pixels sideways are too small a share to count, so x snaps
    // to 0.
    t.TouchFrame(TouchPhase::Began, kRingCentre + glm::vec2(5, 45));
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(0, 1)) << "pointer down places the finger";
    // Dragging on past the ring's edge keeps steering.
    t.TouchFrame(TouchPhase::Moved, kRingCentre + glm::vec2(-150, 0));
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(-1, 0));
    EXPECT_EQ(t.KnobCentre(), kRingCentre - glm::vec2(kTravel, 0));
    t.TouchFrame(TouchPhase::Ended, kRingCentre + glm::vec2(-150, 0));
    EXPECT_EQ(t.KnobCentre(), kRingCentre);
    // Ending the touch has already centred the knob; the axes are expected at 0 only after one
    // more frame.
    t.Step();
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace WorldTest
