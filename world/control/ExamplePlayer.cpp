/*
 * Connects the local avatar's input to its controller and the follow camera. Init gathers the
 * collaborators, Update passes the camera's rotation to the controller, and LateUpdate turns the
 * camera by the drag. The controller therefore steers by the rotation the camera got at the end of
 * the previous frame. The isControlled flag gates both per-frame methods, so Init must run before
 * either does anything.
 */
#include "world/control/ExamplePlayer.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/Time.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/Collider.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "world/room/AnimEventListener.h"

using namespace Platform;
using Harrowlane::Core::Managers::GameManager;

namespace {

// The game manager when one is running; a bare avatar in a test has none.
GameManager* Game() {
    // Searches anew at each call, so a manager that appears or goes later is noticed and no
    // pointer to it is kept.
    return FindObjectOfType<GameManager>();
}

}  // namespace

void ExamplePlayer::Awake() {
    if (!Character)
        Character = GetComponent<ExampleCharacterController>();
}

void ExamplePlayer::OnEnable() {
    // With no manager at this moment nothing is subscribed until the next enable.
    if (GameManager* game = Game(); game && game->SettingsManager)
        subscriptions_ += game->SettingsManager->OnCameraSensitivityChanged.Subscribe(
            [this](float value) { OnCameraSensitivityChanged(value); });
}

void ExamplePlayer::OnDisable() {
    // The handler captures this, so it must not outlive the enabled phase; keeping it would also
    // add a second handler on the next enable.
    subscriptions_.Clear();
}

void ExamplePlayer::Init(bool controlled) {
    isControlled = controlled;
    if (!controlled)
        return;
    CharacterCamera = FindObjectOfType<ExampleCharacterCamera>();
    GameManager* game = Game();
    if (game && game->UIManager)
        game->UIManager->LockMouse(true);
    ExampleCharacterController* character = Character.Get();
    if (ExampleCharacterCamera* camera = CharacterCamera.Get()) {
        GameObject* point = character ? character->CameraFollowPoint.Get() : nullptr;
        // Without a follow point the camera receives nullptr, and its UpdateWithInput returns at
        // once.
        camera->SetFollowTransform(point ? &point->GetTransform() : nullptr);
        // Cleared first, so another Init does not keep the colliders of an earlier avatar.
        camera->IgnoredColliders.clear();
        if (character)
            for (Collider* c : character->GetComponentsInChildren<Collider>())
                camera->IgnoredColliders.emplace_back(c);
    }
    touchDrag = std::make_unique<HandheldTouchDrag>();
    // The event reports changes only, so the present value has to be read here.
    if (game && game->SettingsManager)
        cameraSensitivity = game->SettingsManager->CameraSensitivity();
    if (auto* listener = GetComponentInChildren<AnimEventListener>(true))
        listener->Init(this);
    if (Terrain::activeTerrain())
        terrainDetector = std::make_unique<TerrainDetector>();
}

void ExamplePlayer::FootStep() {
    if (!terrainDetector)
        return;
    const glm::vec3 position = GetTransform().Position();
    const int layer = terrainDetector->GetActiveTerrainTextureIdx(position);
    Audio::AudioSystem::PlayOneShot(layer == 1 ? GrassFootStep : SandFootStep, position);
}

void ExamplePlayer::Update() {
    if (!isControlled)
        return;
    GameManager* game = Game();
    // Handled before the character check, so the mouse key works without a controller too.
    if (game && game->UIManager) {
        if (Input::GetKeyDown(KeyCode::LeftAlt))
            game->UIManager->LockMouse(false);
        else if (Input::GetKeyUp(KeyCode::LeftAlt))
            game->UIManager->LockMouse(true);
    }
    ExampleCharacterController* character = Character.Get();
    if (!character)
        return;
    PlayerCharacterInputs inputs;
    inputs.MoveAxisForward = Input::GetAxisRaw("Vertical");
    inputs.MoveAxisRight = Input::GetAxisRaw("Horizontal");
    if (const ExampleCharacterCamera* camera = CharacterCamera.Get())
        inputs.CameraRotation = camera->GetTransform().Rotation();
    inputs.JumpDown = Input::GetKeyDown(KeyCode::Space);
    inputs.CrouchDown = Input::GetKeyDown(KeyCode::C);
    inputs.CrouchUp = Input::GetKeyUp(KeyCode::C);
    character->SetInputs(inputs);
}

void ExamplePlayer::LateUpdate() {
    if (!isControlled)
        return;
    ExampleCharacterCamera* camera = CharacterCamera.Get();
    if (!camera)
        return;
    // The motor knows no moving platforms, so this never turns the camera today; it stays for rooms
    // that get them.
    if (const ExampleCharacterController* character = Character.Get();
        camera->RotateWithPhysicsMover && character) {
        if (const CharacterMotor* motor = character->Motor.Get(); motor && motor->IsOnMovingPlatform()) {
            // Turns PlanarDirection rather than the rig, because UpdateWithInput rebuilds the
            // rotation from it. It must therefore happen before the call at the end.
            const glm::vec3 turned = motor->MovingPlatformRotationDelta() * camera->PlanarDirection;
            camera->PlanarDirection =
                Vector3::Normalize(Vector3::ProjectOnPlane(turned, motor->CharacterUp()));
        }
    }
    glm::vec3 look{0.0f};
    const GameManager* game = Game();
    const bool overlaid = game && game->UIManager && game->UIManager->IsUIOverlayed();
    if (!overlaid && touchDrag)
        look = touchDrag->GetTouchDrag();
    // A drag of 4 at sensitivity 0.5 turns by 2; a non-finite sensitivity counts as 1.
    look *= std::isfinite(cameraSensitivity) ? cameraSensitivity : 1.0f;
    // Called even when look is zero, since this call also moves the camera after the avatar and
    // checks for obstructions.
    camera->UpdateWithInput(Time::deltaTime(), 0.0f, look);
}
