// A room of 100 and of 1,000 remote avatars: one frame of them all interpolating between the positions
// the server sent, and the drain of 10,000 PlayerPos frames in one frame, through the socket client's
// queue, the dispatcher, the data store and the room to the avatars. "budget" is the share of a 33 ms
// frame (30 frames a second) that one iteration takes; "per_avatar_us" is the interpolation frame's
// time over the avatars, which stays flat as the room fills if nothing scans the room per avatar.
//
// The avatars walk rings of 100 about the origin, 3 m apart: the first hundred walk the 4 m ring alone,
// and a bigger room adds rings around it, so the crowd is as dense where it stands whatever its size
// (their trigger spheres meet as many neighbours). They spawn on their rings, and the drained positions
// lie along them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/content/Content.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "world/room/AvatarTemplate.h"
#include "world/room/Room.h"

namespace {

namespace D = Backend::Gloamkin::Data;

constexpr double kFrame = 1.0 / 30.0;
constexpr int kPerRing = 100;
constexpr int kDrained = 10000;
constexpr std::int32_t kLocal = 1;

D::PlayerPos Pos(std::int32_t id, float x, float z, float rot) {
    D::PlayerPos p;
    p.PlayerId = id;
    p.Pos = {x, 0, z};
    p.Rot = rot;
    return p;
}

// Where the remote avatar `index` stands at a point of its walk: on its ring, `step` twentieths of a
// radian on from where it started.
D::PlayerPos OnRing(int index, int step) {
    const float a = static_cast<float>(step) * 0.05f + static_cast<float>(index);
    const float r = 4.0f + 3.0f * static_cast<float>(index / kPerRing);
    return Pos(2 + index, r * std::cos(a), r * std::sin(a), a * 10.0f);
}

struct World {
    Platform::EngineScope engine;
    Backend::Net::SocketClient* socket = nullptr;
    Test::Room* room = nullptr;
    int avatars = 0;
    int frame = 0;

    explicit World(int count) : avatars(count) {
        Platform::Log::SetLevel(Platform::LogLevel::Error);
        AvatarTemplate::Register();
        Platform::Content::LoadCatalog(
            R"({"entries":[{"address":"Assets/TempStuff/Player.prefab","kind":"template"}]})", "bench");
        auto& backend = Platform::GameObject::Create("Backend");
        socket = &backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        auto info = std::make_shared<D::PlayerInfo>();
        info->Id = kLocal;
        Backend::Server::PlayerInfo() = info;
        auto& camera = Platform::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 8, -12});
        camera.AddComponent<Platform::Camera>().orthographic = false;
        room = &Platform::GameObject::Create("Room").AddComponent<Test::Room>();
        room->RoomId = "bench_room";
        for (int i = 0; i < 5 && !room->IsTemplateLoaded(); ++i)
            engine->Step(kFrame);
        // The local player first, then the others.
        for (int i = -1; i < avatars; ++i) {
            D::SpawnPlayer spawn;
            spawn.Player = std::make_shared<D::PlayerInfo>();
            spawn.Player->Id = 2 + i;
            spawn.Player->Name = "Player_" + std::to_string(2 + i);
            spawn.Pos = std::make_shared<D::PlayerPos>(i < 0 ? Pos(kLocal, 0, 0, 0) : OnRing(i, 0));
            socket->Raise(spawn);
        }
        engine->StepFrames(3, kFrame);
    }

    // Every avatar walks its ring; a position of each every third frame, as the server sends them.
    void Feed() {
        ++frame;
        if (frame % 3 != 0)
            return;
        for (int i = 0; i < avatars; ++i)
            if (PlayerController* avatar = room->Player(2 + i))
                avatar->Network()->OnPosition(OnRing(i, frame));
    }
};

void BM_InterpolationFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (int i = 0; i < 12; ++i) {
        world.Feed();
        world.engine->Step(kFrame);
    }
    double spent = 0;
    for (auto _ : state) {
        world.Feed();
        const auto start = std::chrono::steady_clock::now();
        world.engine->Step(kFrame);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["budget"] = spent / n / kFrame;
    state.counters["per_avatar_us"] = spent / n / world.avatars * 1e6;
    state.counters["remote"] = static_cast<double>(world.room->Players.size() - 1);
}
BENCHMARK(BM_InterpolationFrame)->Arg(100)->Arg(1000);

void BM_DrainPositions(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < kDrained; ++k) {
            world.socket->Raise(OnRing(k % world.avatars, k % 50));
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        world.engine->Step(kFrame);
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["budget"] = spent / n / kFrame;
    state.counters["left"] = static_cast<double>(world.socket->QueuedCount());
}
BENCHMARK(BM_DrainPositions)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
