// A room of 100 remote avatars: one frame of them all interpolating between the positions the server
// sent, and the drain of 10,000 PlayerPos frames in one frame, through the socket client's queue, the
// dispatcher, the data store and the room to the avatars. "budget" is the share of a 33 ms frame (30
// frames a second) that one iteration takes.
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
constexpr int kAvatars = 100;
constexpr int kDrained = 10000;
constexpr std::int32_t kLocal = 1;

D::PlayerPos Pos(std::int32_t id, float x, float z, float rot) {
    D::PlayerPos p;
    p.PlayerId = id;
    p.Pos = {x, 0, z};
    p.Rot = rot;
    return p;
}

struct World {
    Platform::EngineScope engine;
    Backend::Net::SocketClient* socket = nullptr;
    Test::Room* room = nullptr;
    int frame = 0;

    World() {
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
        for (int i = -1; i < kAvatars; ++i) {
            D::SpawnPlayer spawn;
            spawn.Player = std::make_shared<D::PlayerInfo>();
            spawn.Player->Id = 2 + i;
            spawn.Player->Name = "Player_" + std::to_string(2 + i);
            spawn.Pos = std::make_shared<D::PlayerPos>(Pos(2 + i, 0, 0, 0));
            socket->Raise(spawn);
        }
        engine->StepFrames(3, kFrame);
    }

    // Every avatar walks its own circle; a position of each every third frame, as the server sends them.
    void Feed() {
        ++frame;
        if (frame % 3 != 0)
            return;
        for (int i = 0; i < kAvatars; ++i) {
            const float a = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            if (PlayerController* avatar = room->Player(2 + i))
                avatar->Network()->OnPosition(Pos(2 + i, 4 * std::cos(a), 4 * std::sin(a), a * 10.0f));
        }
    }
};

void BM_InterpolationFrame(benchmark::State& state) {
    World world;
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
    state.counters["remote"] = static_cast<double>(world.room->Players.size() - 1);
}
BENCHMARK(BM_InterpolationFrame);

void BM_DrainPositions(benchmark::State& state) {
    World world;
    double spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < kDrained; ++k) {
            const std::int32_t id = 2 + k % kAvatars;
            world.socket->Raise(
                Pos(id, static_cast<float>(k % 50) * 0.1f, 1.0f, static_cast<float>(k % 360)));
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
BENCHMARK(BM_DrainPositions)->Unit(benchmark::kMillisecond);

}  // namespace
