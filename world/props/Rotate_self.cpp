/*
 * Advances an angle by frame time and sets the whole rotation from it in each Update.
 */
#include "world/props/Rotate_self.h"

#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"

void Rotate_self::Update() {
    const float next = num + 20.0f * Platform::Time::deltaTime();
    num = next > 360.0f ? 0.0f : next;
    GetTransform().SetRotation(Platform::Quaternion::Euler(90.0f, num, 0.0f));
}
