/*
 * Turns the choice of a driving virtual camera into a transform. Each layout step runs
 * ManualUpdate, which compares the choice with active_, updates the chosen camera and writes its
 * state, or a blend towards it, to this object. output_ keeps the last view between steps and
 * becomes the start of the next blend.
 */
#include "platform/vcam/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace Platform {
namespace {

float Ease(CameraBlendDefinition::Style style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (style == CameraBlendDefinition::Style::Linear)
        return t;
    // Smoothstep, flat at both ends: t = 0.25 gives 0.0625 * 2.5, about 0.156.
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void CameraBrain::OnEnable() {
    step_ = Engine::Current().OnLayout().Subscribe([this] { ManualUpdate(Time::deltaTime()); });
}

void CameraBrain::OnDisable() {
    step_.Reset();
}

void CameraBrain::ManualUpdate(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f)
        deltaTime = 0.0f;
    VirtualCamera* next = VirtualCamera::Highest();
    VirtualCamera* previous = active_.Get();
    // A destroyed camera reads as null from active_, just like next, so hadCamera_ is what reveals
    // that the view lost its driver.
    if (next != previous || (!next && hadCamera_)) {
        // The negated comparison also turns a NaN time into a cut, and a zero time never reaches
        // the division below.
        const bool cut = !hadCamera_ || !next || DefaultBlend.style == CameraBlendDefinition::Style::Cut ||
                         !(DefaultBlend.time > 0.0f);
        active_ = next;
        hadCamera_ = next != nullptr;
        blending_ = !cut;
        blendElapsed_ = 0.0f;
        from_ = output_;
        CameraActivated.Raise(next, previous);
    }
    if (!next)
        return;
    next->UpdateCameraState(deltaTime);
    const CameraState& to = next->State();
    if (blending_) {
        blendElapsed_ += deltaTime;
        const float t = Ease(DefaultBlend.style, blendElapsed_ / DefaultBlend.time);
        output_.RawPosition = Vector3::LerpUnclamped(from_.RawPosition, to.RawPosition, t);
        output_.RawOrientation = Quaternion::SlerpUnclamped(from_.RawOrientation, to.RawOrientation, t);
        if (blendElapsed_ >= DefaultBlend.time)
            blending_ = false;
    } else {
        output_ = to;
    }
    GetTransform().SetPositionAndRotation(output_.RawPosition, output_.RawOrientation);
}

}  // namespace Platform
