/*
 * Turns the frame's touch list into one finger's movement, with currentFingerID carrying the
 * choice from one call to the next and -1 meaning no finger. A call with touches first rebuilds
 * the id table, then either picks a finger or looks up the followed one and returns its delta.
 */
#include "world/control/HandheldTouchDrag.h"

#include <cmath>

#include "platform/ui/EventSystem.h"

using Platform::Input;
using Platform::Touch;
using Platform::TouchPhase;

glm::vec3 HandheldTouchDrag::GetTouchDrag() {
    const auto& touches = Input::touches();
    if (touches.empty()) {
        currentFingerID = -1;
        return glm::vec3(0.0f);
    }
    // Emptied first, so an id left from an earlier frame cannot be found below.
    fingerTouchIDs.clear();
    for (const Touch& t : touches)
        fingerTouchIDs[t.fingerId] = t;

    if (currentFingerID == -1) {
        for (const Touch& t : touches) {
            if (t.phase == TouchPhase::Began && !IsOverUI(t)) {
                currentFingerID = t.fingerId;
                break;
            }
        }
        return glm::vec3(0.0f);
    }

    const auto it = fingerTouchIDs.find(currentFingerID);
    if (it == fingerTouchIDs.end() ||
        (it->second.phase != TouchPhase::Moved && it->second.phase != TouchPhase::Stationary)) {
        currentFingerID = -1;
        return glm::vec3(0.0f);
    }
    const glm::vec2 d = it->second.deltaPosition;
    if (!std::isfinite(d.x) || !std::isfinite(d.y))
        return glm::vec3(0.0f);
    return {d.x, d.y, 0.0f};
}

bool HandheldTouchDrag::IsOverUI(const Touch& touch) {
    const auto* events = Platform::UI::EventSystem::current();
    return events && !events->RaycastAll(touch.position).empty();
}
