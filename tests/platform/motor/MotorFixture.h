#pragma once
// Test helpers for the character motor: a fresh engine whose fixed step is one frame, ground and walls
// to stand the capsule among, and a controller that walks as a game's would (tangent to stable ground,
// gravity in the air) and writes the motor's callbacks into a journal.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/Vector3.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "tests/support/Frames.h"

namespace MotorTest {

using namespace Platform;
using TestSupport::kFrame;

class WalkingController : public Component, public ICharacterController {
public:
    CharacterMotor* motor = nullptr;
    // What a per-frame update hands to the next steps; `move` is what the steps use.
    glm::vec3 wanted{0.0f}, move{0.0f};
    float speed = 5.0f;
    glm::vec3 gravity{0.0f, -30.0f, 0.0f};
    std::vector<const Collider*> refused;
    bool journalOn = false;
    std::vector<std::string> journal;

    void UpdateRotation(glm::quat& /*rotation*/, float /*dt*/) override { Note("rotation"); }
    void UpdateVelocity(glm::vec3& v, float dt) override {
        Note("velocity");
        const auto& ground = motor->GroundingStatus();
        if (ground.IsStableOnGround) {
            const glm::vec3 up = motor->CharacterUp();
            v = motor->GetDirectionTangentToSurface(v, ground.GroundNormal) * glm::length(v);
            const glm::vec3 target =
                Vector3::Normalize(glm::cross(ground.GroundNormal, glm::cross(move, up))) *
                glm::length(move) * speed;
            v = Vector3::Lerp(v, target, 1.0f - std::exp(-15.0f * dt));
        } else {
            v += gravity * dt;
        }
    }
    bool IsColliderValidForCollisions(Collider& c) override {
        return std::find(refused.begin(), refused.end(), &c) == refused.end();
    }
    void BeforeCharacterUpdate(float) override { Note("before"); }
    void PostGroundingUpdate(float) override { Note("grounded"); }
    void AfterCharacterUpdate(float) override { Note("after"); }
    void OnGroundHit(Collider& c, const glm::vec3&, const glm::vec3&, HitStabilityReport&) override {
        Note("ground hit " + c.Name());
    }
    void OnMovementHit(Collider& c, const glm::vec3&, const glm::vec3&, HitStabilityReport&) override {
        Note("movement hit " + c.Name());
    }
    void OnDiscreteCollisionDetected(Collider& c) override { Note("overlap " + c.Name()); }

protected:
    void Update() override { move = wanted; }

private:
    void Note(std::string s) {
        if (journalOn && (journal.empty() || journal.back() != s))
            journal.push_back(std::move(s));
    }
};

class MotorFixture : public ::testing::Test {
public:
    MotorFixture() { engine->Clock().SetFixedDeltaTime(kFrame); }

    // A capsule of radius 0.5 and height 2 standing at `at`.
    CharacterMotor& Character(glm::vec3 at) {
        GameObject& go = GameObject::Create("Character");
        go.GetTransform().SetPosition(at);
        auto& motor = go.AddComponent<CharacterMotor>();
        motor.SetCapsuleDimensions(0.5f, 2.0f, 1.0f);
        controller = &go.AddComponent<WalkingController>();
        controller->motor = &motor;
        motor.SetCharacterController(controller);
        return motor;
    }
    // A terrain over x and z 0..20 whose ground rises by `rise` from x = 0 to x = 20, at height `y`.
    TerrainCollider& Slope(float rise, float y = 0.0f) {
        GameObject& go = GameObject::Create("Terrain");
        go.GetTransform().SetPosition({0, y, 0});
        auto data = std::make_shared<TerrainData>();
        data->size = {20, rise > 0.0f ? rise : 1.0f, 20};
        const float top = rise > 0.0f ? 1.0f : 0.0f;
        data->SetHeights(2, 2, {0, top, 0, top});
        go.AddComponent<Terrain>().terrainData = data;
        return go.AddComponent<TerrainCollider>();
    }
    BoxCollider& Box(const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = {0, 0, 0}) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        go.GetTransform().SetEulerAngles(euler);
        auto& c = go.AddComponent<BoxCollider>();
        c.size = size;
        return c;
    }
    // Frames of the current engine (a table's case may run in an engine of its own).
    void Frames(int n) { Engine::Current().StepFrames(n, kFrame); }

    EngineScope engine;
    WalkingController* controller = nullptr;
};

}  // namespace MotorTest
