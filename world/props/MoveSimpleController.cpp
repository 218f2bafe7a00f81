/*
 * Moves the object by the joystick vector and turns its model toward the last clear direction.
 * Start finds the joystick; UpdateMovement then handles input, translation, animator and model in
 * that order. With isControlled false the first two are skipped, while the animator and model
 * still follow the stored hasPlayerMoved and YAngle.
 */
#include "world/props/MoveSimpleController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"

void MoveSimpleController::Start() {
    mobileControls = Platform::FindObjectOfType<MobileInputController>();
}

void MoveSimpleController::UpdateMovement(bool isControlled) {
    if (isControlled) {
        glm::vec2 input{0.0f};
        if (const MobileInputController* joystick = mobileControls.Get())
            input = joystick->Coordinate();
        if (!isPlayerMovementEnabled || !std::isfinite(input.x) || !std::isfinite(input.y))
            input = {0, 0};
        // A diagonal of 1, 1 has length 1.41 and becomes 0.71, 0.71, so diagonal steps are no
        // longer than straight ones.
        if (glm::length(input) > 1.0f)
            input = glm::normalize(input);
        // A smaller input leaves YAngle alone, so the model keeps its facing when the stick is let
        // go.
        if (std::abs(input.x) > 0.1f || std::abs(input.y) > 0.1f)
            YAngle = GetAngle({1, 0}, input);
        GetTransform().Translate(glm::vec3(input, 0.0f) * Platform::Time::fixedDeltaTime() * speed, true);
        hasPlayerMoved = input.x != 0.0f || input.y != 0.0f;
    }

    if (Platform::Animator* a = animator.Get())
        a->SetFloat(speedParam, hasPlayerMoved ? 1.0f : 0.0f);
    if (Platform::GameObject* m = model.Get()) {
        const float rad = YAngle * Platform::Mathf::Deg2Rad;
        // YAngle 0 gives 0, 90, -75 and YAngle 90 gives -75, 0, 0: the tilt shifts between z and x
        // as the heading turns.
        const glm::quat target =
            Platform::Quaternion::Euler(-75.0f * std::sin(rad), 90.0f - YAngle, -75.0f * std::cos(rad));
        Platform::Transform& t = m->GetTransform();
        t.SetRotation(
            Platform::Quaternion::Lerp(t.Rotation(), target, rotationSpeed * Platform::Time::deltaTime()));
    }
}

float MoveSimpleController::GetAngle(glm::vec2 a, glm::vec2 b) {
    const double lengths = double(glm::length(a)) * double(glm::length(b));
    if (lengths < 1e-15)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double cosine = std::clamp(double(glm::dot(a, b)) / lengths, -1.0, 1.0);
    const float angle = static_cast<float>(std::acos(cosine)) * 57.29578f;
    // acos covers only 0 to 180, so the cross product supplies the side: from (1, 0), (0, 1) gives
    // 90 and (0, -1) gives -90.
    const float cross = a.x * b.y - a.y * b.x;
    return cross >= 0.0f ? angle : -angle;
}
