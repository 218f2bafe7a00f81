#pragma once
// The local player's glue on the avatar root. Init (from the avatar's binding) makes the local avatar's
// player take over the room's follow camera: follow point, the avatar's own colliders as never
// obstructing, the mouse locked, the drag reader and the camera sensitivity setting. A remote avatar's
// player does nothing else, ever.
//
// Every frame (local only) it hands the controller the camera's rotation (PlayerCharacterInputs; the
// move itself comes from the bound joystick) and Left Alt unlocks the mouse while held. After every
// frame it turns the follow camera by the one-finger drag times the sensitivity, or by nothing while the
// interface covers the world (UIManager::IsUIOverlayed); the zoom input is always 0.
//
// The model's "FootStep" animation event (relayed by its AnimEventListener, bound for the local avatar
// only) plays GrassFootStep where the ground's dominant terrain layer is 1 and SandFootStep elsewhere,
// once, at the avatar's position; without an active terrain at Init there is no detector and no step.
//
// While enabled it follows the sensitivity setting's changes (SettingsManager::OnCameraSensitivityChanged).
// Without a game manager the sensitivity stays 1 and nothing is overlaid.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "world/control/ExampleCharacterCamera.h"
#include "world/control/ExampleCharacterController.h"
#include "world/control/HandheldTouchDrag.h"
#include "world/control/TerrainDetector.h"

class ExamplePlayer : public Platform::Component {
public:
    std::string TypeName() const override { return "ExamplePlayer"; }

    Platform::Ref<ExampleCharacterController> Character;
    Platform::Ref<ExampleCharacterCamera> CharacterCamera;
    bool isControlled = false;
    float cameraSensitivity = 1.0f;
    std::unique_ptr<HandheldTouchDrag> touchDrag;
    std::string GrassFootStep, SandFootStep;
    std::unique_ptr<TerrainDetector> terrainDetector;

    void Init(bool isControlled);
    void FootStep();
    void OnCameraSensitivityChanged(float value) { cameraSensitivity = value; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    Platform::Subscriptions subscriptions_;
};
