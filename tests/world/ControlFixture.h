#pragma once
// A small room for the character control tests: a flat terrain (or a slope), a minimal local avatar
// (motor, controller, capsule, follow point, animator with the control parameters) and a joystick
// the test holds. The real avatar template is built elsewhere; this one carries just what control
// needs.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Terrain.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "tests/support/Frames.h"
#include "world/control/ExampleCharacterCamera.h"
#include "world/control/ExampleCharacterController.h"
#include "world/control/ExamplePlayer.h"

namespace ControlTest {

using namespace Platform;
using TestSupport::kFrame;

// Hands the controller its inputs every frame, as the local player does, with the camera's rotation.
class InputStep : public Component {
public:
    ExampleCharacterController* character = nullptr;
    glm::quat cameraRotation{1, 0, 0, 0};

protected:
    void Update() override {
        PlayerCharacterInputs inputs;
        inputs.CameraRotation = cameraRotation;
        character->SetInputs(inputs);
    }
};

class ControlFixture : public ::testing::Test {
public:
    ControlFixture() { engine->Clock().SetFixedDeltaTime(kFrame); }

    // Ground over x and z 0..40 rising by `rise` towards +x.
    TerrainCollider& Ground(float rise = 0.0f) {
        GameObject& go = GameObject::Create("Terrain");
        auto data = std::make_shared<TerrainData>();
        data->size = {40, rise > 0.0f ? rise : 1.0f, 40};
        const float top = rise > 0.0f ? 1.0f : 0.0f;
        data->SetHeights(2, 2, {0, top, 0, top});
        go.AddComponent<Terrain>().terrainData = data;
        return go.AddComponent<TerrainCollider>();
    }
    BoxCollider& Box(const std::string& name, glm::vec3 at, glm::vec3 size) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        auto& c = go.AddComponent<BoxCollider>();
        c.size = size;
        return c;
    }
    // The avatar at `at`; local unless told otherwise. The input step (the fixture's own, or the real
    // player with `withPlayer`, which Init then binds) comes before the controller, as on the avatar
    // template.
    ExampleCharacterController& Avatar(glm::vec3 at, bool controlled = true, bool withPlayer = false) {
        GameObject& go = GameObject::Create("Avatar");
        go.SetTag("Player");
        go.GetTransform().SetPosition(at);
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.center = {0, 1, 0};
        motor = &go.AddComponent<CharacterMotor>();
        if (withPlayer)
            player = &go.AddComponent<ExamplePlayer>();
        else
            input = &go.AddComponent<InputStep>();
        character = &go.AddComponent<ExampleCharacterController>();
        if (input)
            input->character = character;
        character->Motor = motor;
        GameObject& follow = GameObject::Create("CameraFollowPoint");
        follow.GetTransform().SetParent(&go.GetTransform(), false);
        follow.GetTransform().SetLocalPosition({0, 1.5f, 0});
        character->CameraFollowPoint = &follow;
        GameObject& model = GameObject::Create("Model");
        model.GetTransform().SetParent(&go.GetTransform(), false);
        character->model = &model;
        auto& animator = model.AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        AnimatorControllerLayer base;
        base.name = "Base";
        base.states.emplace_back().name = "Idle";
        controller->layers.push_back(base);
        using T = AnimatorControllerParameterType;
        controller->parameters = {{"speed", T::Float}, {"sprinting", T::Bool}, {"walking", T::Bool}};
        animator.runtimeAnimatorController(controller);
        character->animator = &animator;
        character->Init(controlled);
        character->isPlayerMovementEnabled = true;
        if (controlled) {
            // Switched off, so only the test sets its outputs; the controller reads them all the same.
            joystick = &GameObject::Create("Joystick").AddComponent<MobileInputController>();
            joystick->SetEnabled(false);
            character->mobileControls = joystick;
        }
        if (player) {
            player->Character = character;
            player->Init(controlled);
        }
        return *character;
    }
    void Frames(int n) { Engine::Current().StepFrames(n, kFrame); }
    float Speed() const { return character->animator->GetFloat("speed"); }
    bool Bool(const char* name) const { return character->animator->GetBool(name); }

    EngineScope engine;
    CharacterMotor* motor = nullptr;
    InputStep* input = nullptr;
    ExamplePlayer* player = nullptr;
    ExampleCharacterController* character = nullptr;
    MobileInputController* joystick = nullptr;

    void Hold(glm::vec2 axes, bool sprint = false) {
        joystick->Horizontal = axes.x;
        joystick->Vertical = axes.y;
        joystick->sprintPressed = sprint;
    }
};

}  // namespace ControlTest
