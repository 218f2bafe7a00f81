#pragma once
// Follows one finger that went down on the world, not on the UI, and gives its movement per frame, so
// the follow camera turns under one finger while another holds the joystick. Asked once a frame by the
// local player's camera step.
//
// A finger becomes followed in the frame it begins off the UI (the first such touch in the engine's
// order); that frame gives zero. It stays followed while it moves or rests, and is let go when it ends,
// is cancelled or disappears. A finger that began on the UI (joystick, buttons) is never followed, even
// when it moves onto the world. Over the UI means the current EventSystem's ray cast at the touch hits
// a tap target; without an EventSystem nothing is over the UI.
//
// Dropped: a movement that is not finite gives zero (the finger stays followed).
#include <cstdint>
#include <map>

#include <glm/glm.hpp>

#include "platform/engine/Input.h"

class HandheldTouchDrag {
public:
    std::int32_t currentFingerID = -1;
    std::map<int, Platform::Touch> fingerTouchIDs;

    // The followed finger's movement this frame in screen pixels as (x, y, 0), or zero.
    glm::vec3 GetTouchDrag();

private:
    static bool IsOverUI(const Platform::Touch& touch);
};
