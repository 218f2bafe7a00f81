/*
 * Turns the fed state into one frame's input by comparing held keys with the previous frame's, so
 * a press and release between two calls goes unnoticed.
 */
#include "platform/engine/InputFrame.h"

#include <utility>

namespace Platform {

void InputFrame::Advance() {
    frame_.held = feed_.held;
    frame_.touches = std::exchange(feed_.touches, {});
    frame_.axes = feed_.axes;
    frame_.mousePosition = feed_.mousePosition;
    frame_.mouseScrollDelta = std::exchange(feed_.mouseScrollDelta, {0.0f, 0.0f});
    frame_.inputString = std::exchange(feed_.inputString, {});
    down_.clear();
    up_.clear();
    for (KeyCode k : frame_.held)
        if (!previousHeld_.contains(k))
            down_.insert(k);
    for (KeyCode k : previousHeld_)
        if (!frame_.held.contains(k))
            up_.insert(k);
    // Must come last: both loops above need the old set.
    previousHeld_ = frame_.held;
}

}  // namespace Platform
