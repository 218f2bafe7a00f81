/*
 * Turns, scales and shows or hides a name label frame by frame. Update waits until LocalCamera
 * finds a camera, which needs a player controller in the game manager; then it measures the scale
 * and calls Show. shown_ remembers the last visibility so that Show can skip repeated work, and
 * code that changes the label elsewhere resets it to force the next call through.
 */
#include "world/room/PlayerNamePlateUI.h"

#include <glm/geometric.hpp>

#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/GameManager.h"

void PlayerNamePlateUI::Awake() {
    bg = GetComponent<Platform::SpriteRenderer>();
    camComp = Platform::Camera::main();
}

Platform::GameObject* PlayerNamePlateUI::LocalCamera() {
    auto* game = Harrowlane::Core::Managers::GameManager::Find();
    if (!game || !game->PlayerController())
        return nullptr;
    // The follow camera is the scene's main camera.
    Platform::Camera* camera = Platform::Camera::main();
    return camera ? &camera->GetGameObject() : nullptr;
}

void PlayerNamePlateUI::SetName(const std::string& name) {
    if (Platform::UI::Text* label = nameText.Get()) {
        label->richText = false;
        label->SetText(name);
    }
    if (auto* look = GetComponentInParent<Platform::CameraFacingShape>())
        look->namePlate = name;
    shown_.reset();
    if (Platform::GameObject* camera = LocalCamera())
        pCam = camera;
}

void PlayerNamePlateUI::DisableNameplate() {
    // The flag stops Update for this plate, and clearing shown_ makes Show(false) act even if the
    // plate was already recorded as hidden.
    localPlayer = true;
    shown_.reset();
    Show(false);
}

bool PlayerNamePlateUI::IsShown() const {
    const Platform::UI::Text* label = nameText.Get();
    return !localPlayer && label && label->Enabled();
}

void PlayerNamePlateUI::Show(bool shown) {
    if (shown_ && *shown_ == shown)
        return;
    shown_ = shown;
    if (Platform::UI::Text* label = nameText.Get())
        label->SetEnabled(shown);
    if (Platform::SpriteRenderer* back = bg.Get())
        back->SetEnabled(shown);
    if (auto* look = GetComponentInParent<Platform::CameraFacingShape>()) {
        if (!shown)
            look->namePlate.clear();
        else if (const Platform::UI::Text* label = nameText.Get())
            look->namePlate = label->text();
    }
}

void PlayerNamePlateUI::Update() {
    if (localPlayer)
        return;
    Platform::GameObject* camera = pCam.Get();
    if (!camera) {
        if (Platform::GameObject* local = LocalCamera())
            pCam = local;
        return;
    }
    if (!camComp)
        camComp = Platform::Camera::main();
    const Platform::Camera* view = camComp.Get();
    if (!view)
        return;
    Platform::Transform& plate = GetTransform();
    // Copying the camera's rotation keeps the plate parallel to the screen instead of aimed at the
    // camera's position.
    plate.SetRotation(camera->GetTransform().Rotation());
    const glm::vec3 position = plate.Position();
    const glm::vec3 screen = view->WorldToScreenPoint(position);
    const glm::vec3 aside = view->ScreenToWorldPoint(screen + glm::vec3(sizeOfText, 0.0f, 0.0f));
    // s is the world length of sizeOfText pixels at the plate's depth. Where 100 pixels span one
    // unit, 20 pixels give 0.2; where 5 pixels do, they give 4, which is not below MaxScale, so
    // the plate hides.
    const float s = glm::distance(position, aside);
    if (s < MaxScale) {
        plate.SetLocalScale({s, s, s});
        Show(true);
    } else {
        Show(false);
    }
}
