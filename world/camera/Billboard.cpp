/*
 * Start looks for the follow camera's rig once, and LateUpdate copies its reversed forward
 * direction.
 */
#include "world/camera/Billboard.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "world/control/ExampleCharacterCamera.h"

using Platform::GameObject;

void Billboard::Start() {
    // A rig set beforehand is kept, and the search is skipped.
    if (!playerCam)
        if (auto* rig = Platform::FindObjectOfType<ExampleCharacterCamera>())
            playerCam = &rig->GetGameObject();
}

void Billboard::LateUpdate() {
    if (GameObject* cam = playerCam.Get())
        GetTransform().SetRotation(Platform::Quaternion::LookRotation(-cam->GetTransform().Forward()));
}
