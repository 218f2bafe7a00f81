/*
 * Start stores the main camera's object; Update reads it through the reference and leaves the
 * rotation alone when it is empty.
 */
#include "world/camera/BillboardText.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

void BillboardText::Start() {
    if (Platform::Camera* main = Platform::Camera::main())
        camTransform = main->GetGameObject();
}

void BillboardText::Update() {
    if (Platform::GameObject* cam = camTransform.Get())
        GetTransform().SetRotation(cam->GetTransform().Rotation());
}
