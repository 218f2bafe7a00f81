// A room of 100 avatars walking, each with a trigger sphere, among 20 solid props: one frame with its
// fixed step (trigger contacts) and the follow camera's sphere cast for obstructions. "budget" is the
// share of a 33 ms frame (30 frames a second) that one iteration takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace Platform;

// Measures trigger contacts and sphere casts in a room of moving avatars, together and apart. Room
// sets up the scene and its Move writes new avatar positions, which the next step then turns into
// contacts. Timed runs a body once per iteration and reports its cost as a share of the frame. One
// benchmark steps the whole engine and casts, one steps the physics world alone, and one repeats a
// cast in a scene that stands still.
constexpr double kFrame = 1.0 / 30.0;
constexpr int kAvatars = 100;
constexpr int kProps = 20;
constexpr float kRoom = 60.0f;

struct Room {
    EngineScope engine;
    std::vector<Transform*> avatars;
    int frame = 0;

    Room() {
        Log::SetLevel(LogLevel::Error);
        // Makes the fixed step as long as the frame, so that a frame carries one physics step and
        // the iterations cost about the same.
        engine->Clock().SetFixedDeltaTime(kFrame);
        for (int i = 0; i < kAvatars; ++i) {
            GameObject& go = GameObject::Create("Avatar");
            auto& c = go.AddComponent<SphereCollider>();
            c.radius = 1.5f;
            c.isTrigger = true;
            avatars.push_back(&go.GetTransform());
        }
        for (int i = 0; i < kProps; ++i) {
            GameObject& go = GameObject::Create("Prop");
            go.GetTransform().SetPosition({std::fmod(i * 13.0f, kRoom), 1, std::fmod(i * 29.0f, kRoom)});
            go.AddComponent<BoxCollider>().size = {2, 2, 2};
        }
        // The avatars are created without a position, so they are placed on their circles before
        // the first step finds the starting contacts.
        Move();
        engine->Step(kFrame);
    }
    // Each avatar walks its own circle, so pairs keep starting and ending.
    void Move() {
        // Advances the angle by 0.05 radians on a circle of radius 4, about 0.2 units a call, with
        // a full turn after some 126 calls. Avatar 1 on the first call has centre (7, 11) and
        // angle 1.05, so it stands near (8.99, 14.47).
        ++frame;
        for (int i = 0; i < kAvatars; ++i) {
            const float a = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            const float cx = std::fmod(static_cast<float>(i) * 7.0f, kRoom),
                        cz = std::fmod(static_cast<float>(i) * 11.0f, kRoom);
            avatars[static_cast<std::size_t>(i)]->SetPosition(
                {cx + 4 * std::cos(a), 1, cz + 4 * std::sin(a)});
        }
    }
};

// The whole body counts towards the budget, so set-up that should stay out of it belongs before
// the call.
template <class F>
void Timed(benchmark::State& state, F&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double perIteration =
        spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["budget"] = perIteration / kFrame;
}

void BM_RoomFrame(benchmark::State& state) {
    Room room;
    // One buffer serves all iterations, and its 32 entries are the most hits a cast can return.
    std::array<RaycastHit, 32> hits;
    Timed(state, [&] {
        room.Move();
        room.engine->Step(kFrame);
        const glm::vec3 follow = room.avatars.front()->Position() + glm::vec3(0, 1.5f, 0);
        benchmark::DoNotOptimize(Physics::SphereCastNonAlloc(follow, 0.2f, {0, 0.3f, -1}, hits, 8.0f,
                                                             Physics::DefaultRaycastLayers));
    });
    // Read after the loop, so it is the number of contacts the last step left and not an average.
    state.counters["contacts"] = static_cast<double>(PhysicsWorld::Current().ContactCount());
}
BENCHMARK(BM_RoomFrame);

void BM_TriggerPass(benchmark::State& state) {
    Room room;
    // Steps the physics world directly, which leaves the rest of the engine frame out, though
    // moving the avatars is still included.
    Timed(state, [&] {
        room.Move();
        PhysicsWorld::Current().Step();
    });
}
BENCHMARK(BM_TriggerPass);

void BM_SphereCast(benchmark::State& state) {
    Room room;
    std::array<RaycastHit, 32> hits;
    Timed(state, [&] {
        // Start, direction and length stay fixed and nothing moves between iterations, so the same
        // query is repeated from the middle of the room.
        benchmark::DoNotOptimize(Physics::SphereCastNonAlloc({30, 2, 30}, 0.2f, {0.1f, 0, -1}, hits, 40.0f,
                                                             Physics::DefaultRaycastLayers));
    });
}
BENCHMARK(BM_SphereCast);

}  // namespace
