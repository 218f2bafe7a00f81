#include "world/Billboard.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"

using Platform::GameObject;

namespace {

// The follow camera of the scene, looked up by its type's name so that the props need not know the
// character control's headers.
GameObject* FollowCameraRig() {
    for (GameObject* object : GameObject::All())
        if (object->ActiveInHierarchy())
            for (const auto& c : object->Components())
                if (c->TypeName() == "ExampleCharacterCamera")
                    return object;
    return nullptr;
}

}  // namespace

void Billboard::Start() {
    if (!playerCam)
        playerCam = FollowCameraRig();
}

void Billboard::LateUpdate() {
    if (GameObject* cam = playerCam.Get())
        GetTransform().SetRotation(Platform::Quaternion::LookRotation(-cam->GetTransform().Forward()));
}
