// The season pass screen redrawn from a pass of a 50-tier season, one redraw and the frame after it
// (the old tier widgets destroyed, the row laid out) an iteration. "frame%" is the share of a 33 ms
// frame (30 frames a second) it takes: every pass data the server sends redraws the whole screen, so a
// claim's answer must not drop a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/data/SeasonPassData.h"
#include "backend/data/config/Conf.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "screens/SeasonPassScene.h"
#include "screens/SeasonPassUI.h"

namespace {

namespace D = Backend::Gloamkin::Data;

constexpr int kTiers = 50;

std::string Configuration() {
    nlohmann::json rewards = nlohmann::json::array();
    for (int i = 0; i < kTiers; ++i)
        rewards.push_back({{"ItemId", 1 + i % 4}, {"Amount", 1 + i % 3}, {"IsPremium", i % 2 == 1}});
    nlohmann::json items = nlohmann::json::array();
    for (int id = 1; id <= 4; ++id)
        items.push_back({{"Id", id}, {"Name", "Item " + std::to_string(id)}, {"IsNft", id == 4}});
    return nlohmann::json{{"Main", {{"SeasonClaimDiamonds", 100}}},
                          {"Items", items},
                          {"Seasons",
                           {{{"Id", 1},
                             {"StartTime", "2027-01-01T00:00:00"},
                             {"EndTime", "2027-03-01T00:00:00"},
                             {"Rewards", rewards}}}}}
        .dump();
}

void BM_SeasonPass50TiersRedrawn(benchmark::State& state) {
    Platform::EngineScope engine;
    Platform::Log::SetLevel(Platform::LogLevel::Error);
    Platform::Camera::SetScreenSize({1920, 1080});
    if (!D::Config::Conf::Load(Configuration())) {
        state.SkipWithError("the configuration does not read");
        return;
    }
    // The screen wakes only with a game socket; it need not be connected to redraw.
    auto& backend = Platform::GameObject::Create("Backend");
    backend.AddComponent<Backend::Net::SocketClient>();
    backend.AddComponent<Backend::Server>();
    SeasonPassScene::Register();
    SeasonPassScene::Build({});
    engine->StepFrames(3, 1.0 / 30.0);
    SeasonPassUI* ui = Platform::FindObjectOfType<SeasonPassUI>();
    if (!ui) {
        state.SkipWithError("no season pass screen");
        return;
    }
    auto pass = std::make_shared<D::SeasonPassData>();
    pass->SeasonId = 1;
    pass->Xp = 1250;
    pass->IsPremium = true;
    pass->Claimed = {0, 1};

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ui->Show(pass);
        engine->Step(1.0 / 30.0);
    }
    const double perIteration =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["frame%"] = 100.0 * perIteration / (1.0 / 30.0);
    state.counters["tiers"] = static_cast<double>(ui->RewardButtons().size());
}
BENCHMARK(BM_SeasonPass50TiersRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace
