// A room of 100 walking avatars, each a character motor with its own capsule collider, on a rolling
// terrain among 20 solid props inside four walls: one frame with the engine's usual fixed step (0.02 s, so
// one or two motor steps a frame). "budget" is the share of a 33 ms frame (30 frames a second) that one frame
// takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/Vector3.h"
#include "platform/motor/CharacterMotor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace {

using namespace Platform;

// Measures how long one engine frame takes when a crowd of character motors walks over uneven
// ground. Room's constructor builds the terrain, walls, props and avatars, and gives each avatar's
// motor a Walker as its controller. It then runs 30 frames, one second of engine time, so the fall
// from the spawn height stays out of the measurement. While the engine steps, the motors ask their
// Walker for a velocity, and the Walker reads the ground state back from the same motor to choose
// between walking and falling.
constexpr double kFrame = 1.0 / 30.0;
constexpr int kAvatars = 100;
constexpr int kProps = 20;
constexpr float kRoom = 60.0f;
constexpr int kSamples = 65;

// Walks a circle at 5 units a second: tangent to stable ground, falling otherwise.
class Walker : public Component, public ICharacterController {
public:
    // Must be set before the engine steps, because UpdateVelocity dereferences it without a check.
    CharacterMotor* motor = nullptr;
    float phase = 0.0f;

    void UpdateRotation(glm::quat&, float) override {}
    void UpdateVelocity(glm::vec3& v, float dt) override {
        // The heading turns 0.8 radians a second, so at 5 units a second the circle has a radius
        // of 5 / 0.8 = 6.25 units and takes about 7.9 seconds.
        phase += dt * 0.8f;
        const glm::vec3 move{std::cos(phase), 0, std::sin(phase)};
        const auto& g = motor->GroundingStatus();
        if (g.IsStableOnGround) {
            // The double cross product turns the heading into the slope's plane. On flat ground
            // with heading (1, 0, 0), the inner product is (0, 0, 1) and the outer one gives (1,
            // 0, 0) back. Normalizing before the scale keeps the speed at 5 on a slope too.
            const glm::vec3 target =
                Vector3::Normalize(glm::cross(g.GroundNormal, glm::cross(move, motor->CharacterUp()))) * 5.0f;
            // The exponential makes the approach independent of the step length: a 0.02 s step
            // closes 1 - exp(-0.3), about 26 percent of the gap, and two half steps close the same
            // share.
            v = Vector3::Lerp(v, target, 1.0f - std::exp(-15.0f * dt));
        } else {
            // Adds to the velocity instead of replacing it, so an avatar that leaves the ground
            // keeps its sideways speed.
            v += glm::vec3(0, -30, 0) * dt;
        }
    }
    bool IsColliderValidForCollisions(Collider&) override { return true; }
};

struct Room {
    EngineScope engine;
    std::vector<CharacterMotor*> motors;

    Room() {
        Log::SetLevel(LogLevel::Error);
        GameObject& ground = GameObject::Create("Terrain");
        auto data = std::make_shared<TerrainData>();
        data->size = {kRoom, 4, kRoom};
        // Stored row by row along z, so sample (x, z) sits at z * 65 + x. The waves keep the
        // values between 0.25 and 0.75.
        std::vector<float> heights(kSamples * kSamples);
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                heights[static_cast<std::size_t>(z * kSamples + x)] =
                    0.5f +
                    0.25f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.2f);
        data->SetHeights(kSamples, kSamples, std::move(heights));
        ground.AddComponent<Terrain>().terrainData = data;
        ground.AddComponent<TerrainCollider>();
        // The room's walls keep the crowd, jostled off its circles, on the terrain.
        const float mid = kRoom * 0.5f;
        // Each vec4 holds the centre in x and z, then the extent in x and z, so wall.y below is a
        // z coordinate. The first wall is centred at z = -0.5 and 1 thick, which puts its inner
        // face on the terrain's edge at z = 0.
        for (const glm::vec4 wall :
             {glm::vec4(mid, -0.5f, kRoom, 1), glm::vec4(mid, kRoom + 0.5f, kRoom, 1),
              glm::vec4(-0.5f, mid, 1, kRoom), glm::vec4(kRoom + 0.5f, mid, 1, kRoom)}) {
            GameObject& go = GameObject::Create("Wall");
            go.GetTransform().SetPosition({wall.x, 4, wall.y});
            go.AddComponent<BoxCollider>().size = {wall.z, 8, wall.w};
        }
        for (int i = 0; i < kProps; ++i) {
            GameObject& go = GameObject::Create("Prop");
            // The remainder scatters the props in a repeatable way between 5 and 55, clear of the
            // walls: prop 4 gets x = 5 + 52 mod 50 = 7.
            go.GetTransform().SetPosition({5 + std::fmod(static_cast<float>(i) * 13.0f, kRoom - 10), 3,
                                           5 + std::fmod(static_cast<float>(i) * 29.0f, kRoom - 10)});
            go.AddComponent<BoxCollider>().size = {2, 4, 2};
        }
        for (int i = 0; i < kAvatars; ++i) {
            GameObject& go = GameObject::Create("Avatar");
            go.GetTransform().SetPosition({10 + std::fmod(static_cast<float>(i) * 7.0f, kRoom - 20), 4,
                                           10 + std::fmod(static_cast<float>(i) * 11.0f, kRoom - 20)});
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.center = {0, 1, 0};
            auto& motor = go.AddComponent<CharacterMotor>();
            auto& walker = go.AddComponent<Walker>();
            walker.motor = &motor;
            // A different starting angle for each avatar, so that they don't all walk in the same
            // direction.
            walker.phase = static_cast<float>(i);
            motor.SetCharacterController(&walker);
            motors.push_back(&motor);
        }
        engine->StepFrames(30, kFrame);  // everyone lands
    }
};

void BM_MotorRoomFrame(benchmark::State& state) {
    Room room;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        room.engine->Step(kFrame);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // The iteration count is read after the loop, when it is final, and the floor of 1 keeps the
    // division valid if no iteration ran.
    const double perFrame =
        spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["budget"] = perFrame / kFrame;
    // Shows whether the crowd was really on the ground in the last frame. Any ground counts here,
    // including ground too steep to be stable.
    int grounded = 0;
    for (CharacterMotor* m : room.motors)
        grounded += m->GroundingStatus().FoundAnyGround ? 1 : 0;
    state.counters["grounded"] = grounded;
}
BENCHMARK(BM_MotorRoomFrame);

}  // namespace
