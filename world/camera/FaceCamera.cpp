/*
 * Copies the target's rotation onto this object; without a target the last rotation stays.
 */
#include "world/camera/FaceCamera.h"

#include "platform/engine/GameObject.h"

void FaceCamera::Update() {
    if (Platform::GameObject* t = target.Get())
        GetTransform().SetRotation(t->GetTransform().Rotation());
}
