// The menu screens' lists rebuilt from their store events: the inventory's 200 cells after an item update
// (Recent, sorted by time) and the shop's 200 offers of one category after its shop data, each with the
// engine frame that lays them out. "frame%" is the share of a 33 ms frame (30 frames a second) that one
// iteration takes; a list rebuilt on every item update must stay well inside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/ShopData.h"
#include "backend/data/UpdateAllItems.h"
#include "backend/data/config/Conf.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "screens/InventoryScene.h"
#include "screens/InventoryUI.h"
#include "screens/ShopScene.h"
#include "screens/ShopUI.h"

namespace {

namespace D = Backend::Gloamkin::Data;

constexpr double kFrame = 1.0 / 30.0;
constexpr int kCells = 200;

// The engine scope lives as long as this struct, so a benchmark keeps its Screens on the stack
// until its counters are read. The item configuration is loaded here, before any screen is opened.
struct Screens {
    Platform::EngineScope engine;

    Screens() {
        Platform::Log::SetLevel(Platform::LogLevel::Error);
        nlohmann::json items = nlohmann::json::array();
        // Ids run from 1 to 200, the same range as the 1 + i that both benchmarks give their
        // stacks and offers, so each of those names a configured item. All share one item type,
        // which keeps the shop's offers in one category.
        for (int i = 1; i <= kCells; ++i)
            items.push_back({{"Id", i}, {"Name", "Item " + std::to_string(i)}, {"ItemType", "Heal"}});
        D::Config::Conf::Load(nlohmann::json{{"Items", items}}.dump());
        Platform::Camera::SetScreenSize({1920, 1080});
        Platform::GameObject::Create("EventSystem").AddComponent<Platform::UI::EventSystem>();
        auto& backend = Platform::GameObject::Create("Backend");
        backend.AddComponent<Backend::Net::SocketClient>();
        backend.AddComponent<Backend::Server>();
        engine->Step(kFrame);
    }
    // Loads additively, so the event system and backend objects made by the constructor stay
    // beside the screen. The load is asynchronous, hence the three frames stepped before
    // returning.
    void Open(const std::string& name, void (*build)(Platform::Scene)) {
        Platform::SceneManager::Register(name, build);
        Platform::SceneManager::LoadSceneAsync(name, Platform::LoadSceneMode::Additive);
        for (int i = 0; i < 3; ++i)
            engine->Step(kFrame);
    }
};

// Times the loop as a whole with its own clock, since the percentage needs seconds per iteration:
// 5 iterations in 0.05 s give 0.01 s each, and 100 * 0.01 / (1/30) is 30%.
template <class F>
void Timed(benchmark::State& state, F&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double perIteration =
        spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["frame%"] = 100.0 * perIteration / kFrame;
}

void BM_InventoryItemUpdate(benchmark::State& state) {
    Screens screens;
    InventoryScene::Register();
    screens.Open(std::string(InventoryScene::Name), &InventoryScene::Build);
    D::UpdateAllItems update;
    for (int i = 0; i < kCells; ++i) {
        auto stack = std::make_shared<D::ItemData>();
        stack->Id = "stack-" + std::to_string(i);
        stack->ItemId = 1 + i;
        stack->Amount = 1 + i % 7;
        // 7919 % 50 is 19, so the ticks go 0, 19, 38, 7 and on, out of order. They repeat after 50
        // stacks, so each value from 0 to 49 is shared by four of the 200.
        stack->Created.Ticks = (i * 7919) % 50;  // many equal times
        update.Items.push_back(stack);
    }
    // The first fill happens outside the timing; the loop then measures rebuilding a list that has
    // already been shown.
    Backend::Server::RaiseEvent(update);
    screens.engine->Step(kFrame);
    auto* ui = Platform::FindObjectOfType<Harrowlane::Core::UI::InventoryUI>();
    Timed(state, [&] {
        Backend::Server::RaiseEvent(update);
        screens.engine->Step(kFrame);
    });
    // If the screen was not found the loop still runs, and both counters read 0, a sign that the
    // timing covers no list.
    state.counters["cells"] = ui ? static_cast<double>(ui->ItemWidgets().size()) : 0.0;
    state.counters["pool"] = ui ? static_cast<double>(ui->ItemWidgetPool().size()) : 0.0;
}
BENCHMARK(BM_InventoryItemUpdate)->Unit(benchmark::kMillisecond);

void BM_ShopData(benchmark::State& state) {
    Screens screens;
    ShopScene::Register();
    screens.Open(std::string(ShopScene::Name), &ShopScene::Build);
    D::ShopData shop;
    shop.ShopId = "default";
    for (int i = 0; i < kCells; ++i) {
        auto offer = std::make_shared<D::ShopItemData>();
        offer->ItemId = 1 + i;
        offer->Price = 10 + i;
        shop.Items.push_back(offer);
    }
    Backend::Server::RaiseEvent(shop);
    screens.engine->Step(kFrame);
    auto* ui = Platform::FindObjectOfType<Harrowlane::Core::UI::Shop::ShopUI>();
    Timed(state, [&] {
        // The same data is raised each time, so an iteration is the event's handling plus one
        // frame, without the cost of building the offers.
        Backend::Server::RaiseEvent(shop);
        screens.engine->Step(kFrame);
    });
    state.counters["cells"] = ui ? static_cast<double>(ui->ItemWidgets().size()) : 0.0;
    state.counters["pool"] = ui ? static_cast<double>(ui->ItemWidgetPool().size()) : 0.0;
}
BENCHMARK(BM_ShopData)->Unit(benchmark::kMillisecond);

}  // namespace
