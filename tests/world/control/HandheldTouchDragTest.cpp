/*
 * Feeds scripted touches to a HandheldTouchDrag and checks the drag it returns and the finger it
 * follows. Six of the tests are tables of Frame rows run by Play, which steps the world once per
 * row and then asks the reader once, so a row's result depends on the rows before it. A finger is
 * taken only in the frame it begins, and only off the UI; it is dropped, leaving id -1, when it
 * ends, is cancelled or vanishes. The last test drives the reader by hand beside the joystick, to
 * show that both can work from one touch list.
 */
#include "world/control/HandheldTouchDrag.h"

#include <limits>
#include <string>
#include <vector>

#include "tests/world/JoystickFixture.h"

namespace WorldTest {
namespace {

// One frame of touches and what the drag reader gives after it.
struct Frame {
    std::vector<Touch> touches;
    // Compared exactly and with z at 0, so the touch's delta has to come through unscaled.
    glm::vec2 drag;
    int followed;  // currentFingerID after the frame
};

// Builds a new world and reader per call, so no finger carries over from one sequence to the next.
// GetTouchDrag runs before the id is checked, so currentFingerID already reflects this frame's
// touches. The running number in the trace tells which row failed.
void Play(const std::vector<Frame>& frames) {
    JoystickWorld t;
    HandheldTouchDrag drag;
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << n++);
        Input::Feed().touches = f.touches;
        t.Step();
        EXPECT_EQ(drag.GetTouchDrag(), glm::vec3(f.drag, 0.0f));
        EXPECT_EQ(drag.currentFingerID, f.followed);
    }
}

// Position and delta are set independently. Several rows move by a delta while the position stays
// at kWorldPoint, which pins the drag to the touch's own delta rather than to a difference of
// positions.
Touch T(int finger, TouchPhase phase, glm::vec2 at, glm::vec2 delta = {0, 0}) {
    return {finger, phase, at, delta};
}

constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Stationary = TouchPhase::Stationary;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Canceled = TouchPhase::Canceled;

TEST(HandheldTouchDrag, FollowsOneFingerThatBeganOnTheWorld) {
    const glm::vec2 w = kWorldPoint;
    Play({
        {{}, {0, 0}, -1},
        {{T(3, Began, w)}, {0, 0}, 3},  // taken, but no movement yet
        {{T(3, Moved, w + glm::vec2(12, -4), {12, -4})}, {12, -4}, 3},
        {{T(3, Stationary, w + glm::vec2(12, -4))}, {0, 0}, 3},  // resting: still followed
        {{T(3, Moved, w + glm::vec2(2, -4), {-10, 0})}, {-10, 0}, 3},
        {{T(3, Ended, w + glm::vec2(2, -4))}, {0, 0}, -1},
        {{}, {0, 0}, -1},
    });
}

// Each way of losing the finger must also discard that frame's movement: the (5, 5) carried by the
// cancelled or ended touch comes out as (0, 0).
TEST(HandheldTouchDrag, LetsGoOfAFingerThatEndsOrDisappears) {
    const glm::vec2 w = kWorldPoint;
    struct Case {
        std::string name;
        std::vector<Touch> last;
    };
    const std::vector<Case> cases = {
        {"cancelled", {T(1, Canceled, w, {5, 5})}},
        {"ended while moving", {T(1, Ended, w, {5, 5})}},
        {"gone while another finger stays", {T(2, Moved, w, {5, 5})}},
        {"no touches at all", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row takes finger 1, the second loses it. In the case with finger 2, that
        // finger is already moving rather than beginning, so it does not inherit the drag and the
        // id falls to -1.
        Play({
            {{T(1, Began, w)}, {0, 0}, 1},
            {c.last, {0, 0}, -1},
        });
    }
}

TEST(HandheldTouchDrag, AFingerThatWentDownOnTheUiTurnsNothing) {
    // Down on the sprint button, then across the world: never followed.
    Play({
        {{T(0, Began, kButtonPoint)}, {0, 0}, -1},
        {{T(0, Moved, kWorldPoint, {-700, 400})}, {0, 0}, -1},
        {{T(0, Moved, kWorldPoint + glm::vec2(30, 0), {30, 0})}, {0, 0}, -1},
        {{T(0, Ended, kWorldPoint)}, {0, 0}, -1},
    });
    // Down on the joystick's ring likewise.
    Play({
        {{T(0, Began, kRingCentre)}, {0, 0}, -1},
        {{T(0, Moved, kWorldPoint, {800, 400})}, {0, 0}, -1},
    });
}

// Finger 0 is passed over because it begins on the button; 5 and 6 both qualify and the earlier in
// the list wins. In the next frame only finger 5's (7, 8) may come out, not the (1, 1) or (9, 9)
// of its neighbours.
TEST(HandheldTouchDrag, TakesTheFirstFingerOffTheUiAmongThoseThatBegin) {
    Play({
        {{T(0, Began, kButtonPoint), T(5, Began, kWorldPoint), T(6, Began, kWorldPoint + glm::vec2(99, 0))},
         {0, 0},
         5},
        {{T(0, Moved, kButtonPoint, {1, 1}), T(5, Moved, kWorldPoint, {7, 8}),
          T(6, Moved, kWorldPoint, {9, 9})},
         {7, 8},
         5},
    });
}

TEST(HandheldTouchDrag, AFingerAlreadyDownIsNotTakenOverLater) {
    // A finger that is moving when the reader first looks did not begin then, so it is not followed.
    Play({
        {{T(4, Moved, kWorldPoint, {3, 3})}, {0, 0}, -1},
        {{T(4, Moved, kWorldPoint, {3, 3})}, {0, 0}, -1},
    });
}

// One bad component voids the whole movement: (nan, 4) gives (0, 0), not (0, 4). The finger stays
// followed meanwhile, so the finite (1, 2) comes through afterwards without a new touch.
TEST(HandheldTouchDrag, ANonFiniteMovementTurnsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Play({
        {{T(2, Began, kWorldPoint)}, {0, 0}, 2},
        {{T(2, Moved, kWorldPoint, {nan, 4})}, {0, 0}, 2},
        {{T(2, Moved, kWorldPoint, {1, -inf})}, {0, 0}, 2},
        {{T(2, Moved, kWorldPoint, {1, 2})}, {1, 2}, 2},
    });
}

TEST(HandheldTouchDrag, OneThumbOnTheJoystickAndOneFingerOnTheWorld) {
    JoystickWorld t;
    HandheldTouchDrag drag;
    // Straight up by the knob's full travel, which the joystick reads as (0, 1).
    const glm::vec2 stick = kRingCentre + glm::vec2(0, kTravel);

    Input::Feed().touches = {T(0, Began, stick)};
    t.Step();
    EXPECT_EQ(drag.GetTouchDrag(), glm::vec3(0.0f));

    Input::Feed().touches = {T(0, Stationary, stick), T(1, Began, kWorldPoint)};
    t.Step();
    EXPECT_EQ(drag.GetTouchDrag(), glm::vec3(0.0f));
    EXPECT_EQ(drag.currentFingerID, 1);

    Input::Feed().touches = {T(0, Stationary, stick), T(1, Moved, kWorldPoint + glm::vec2(20, 0), {20, 0})};
    t.Step();
    EXPECT_EQ(drag.GetTouchDrag(), glm::vec3(20, 0, 0)) << "the world finger turns the camera";
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(0, 1)) << "while the thumb holds the joystick forward";

    // The thumb lifts; the world finger goes on turning.
    Input::Feed().touches = {T(0, Ended, stick), T(1, Moved, kWorldPoint, {-20, 6})};
    t.Step();
    EXPECT_EQ(drag.GetTouchDrag(), glm::vec3(-20, 6, 0));
    // Finger 1 is now first in the list where it was second before, so the reader has to find it
    // by its id and not by its place.
    Input::Feed().touches = {T(1, Moved, kWorldPoint, {-1, 1})};
    t.Step();
    EXPECT_EQ(drag.GetTouchDrag(), glm::vec3(-1, 1, 0));
    // Checked a frame after the thumb lifted, because the axes are renewed once a frame and can
    // trail the pointer up.
    EXPECT_EQ(t.joystick->Coordinate(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace WorldTest
