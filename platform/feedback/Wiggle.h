#pragma once
// Shakes its object's local position around where it rests for a while, then puts it back exactly
// there: an object hit in a battle, a shaken prop. The offset on each axis is the amplitude times a sine
// of the frequency (each axis a quarter turn apart), so the same frames always give the same shake.
//
//   go.AddComponent<Platform::Wiggle>().WigglePosition(0.3f);
//
// A wiggle asked for while one runs extends it to the later end, from the same resting place. A duration
// that is negative or not finite wiggles for no time. Disabling the component ends the wiggle at rest.
// Main thread only.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace Platform {

class Wiggle : public Component {
public:
    std::string TypeName() const override { return "Wiggle"; }

    glm::vec3 PositionAmplitude{0.1f, 0.1f, 0.0f};
    float PositionFrequency = 12.0f;  // shakes per second

    void WigglePosition(float duration);
    bool IsWiggling() const { return wiggling_; }
    const glm::vec3& RestPosition() const { return rest_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void End();

    bool wiggling_ = false;
    glm::vec3 rest_{0.0f};
    double elapsed_ = 0.0, duration_ = 0.0;
};

}  // namespace Platform
