// A screen of 2,000 widgets (a scroll list of 100 cards with an icon, texts and buttons each): what a
// full resolve of every rectangle costs against a frame in which nothing moved, and a tap's hit test.
// "frame%" is the share of a 33 ms frame (30 frames a second) that one iteration takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiRegistry.h"

namespace {

using namespace Platform;
using namespace Platform::UI;

constexpr int kCards = 100;
constexpr int kPerCard = 20;  // the card and 19 widgets on it

struct Screen {
    EngineScope engine;
    std::vector<RectTransform*> rects;
    EventSystem* events = nullptr;

    Screen() {
        Log::SetLevel(LogLevel::Error);
        Camera::SetScreenSize({1920, 1080});
        events = &GameObject::Create("EventSystem").AddComponent<EventSystem>();
        RectTransform& canvas = RectTransform::Create("Canvas");
        canvas.GetGameObject().AddComponent<Canvas>();
        auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1280, 720});
        RectTransform& view = Add(RectTransform::Create("View", &canvas));
        view.Stretch();
        view.GetGameObject().AddComponent<Image>();
        RectTransform& content = Add(RectTransform::Create("Content", &view));
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, kCards * 120.0f});
        view.GetGameObject().AddComponent<ScrollRect>().content = &content;
        for (int c = 0; c < kCards; ++c) {
            RectTransform& card = Add(RectTransform::Create("Card", &content));
            card.SetAnchors({0, 1}, {1, 1});
            card.SetPivot({0.5f, 1});
            card.SetAnchoredPosition({0, -120.0f * c});
            card.SetSizeDelta({-40, 110});
            card.GetGameObject().AddComponent<Image>();
            for (int w = 1; w < kPerCard; ++w) {
                RectTransform& rt = Add(RectTransform::Create("Widget", &card));
                rt.SetAnchors({0, 0.5f}, {0, 0.5f});
                rt.SetAnchoredPosition({30.0f + 60.0f * w, 0});
                rt.SetSizeDelta({50, 50});
                if (w % 3 == 0) {
                    rt.GetGameObject().AddComponent<Image>();
                    rt.GetGameObject().AddComponent<Button>();
                } else if (w % 3 == 1) {
                    rt.GetGameObject().AddComponent<Text>().SetText("<color=#41db35>+5</color> atk");
                } else {
                    rt.GetGameObject().AddComponent<Image>().raycastTarget = false;
                }
            }
        }
        engine->Step(1.0 / 30.0);
    }
    RectTransform& Add(RectTransform& rt) {
        rects.push_back(&rt);
        return rt;
    }
    // What a renderer reads every frame.
    float ReadAll() const {
        float sum = 0;
        for (const RectTransform* rt : rects)
            sum += rt->ScreenRect().x;
        return sum;
    }
};

// Runs body once per iteration and reports the percentage of a 33 ms frame that one takes.
template <class F>
void Timed(benchmark::State& state, F&& body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double perIteration =
        spent.count() / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["frame%"] = 100.0 * perIteration / (1.0 / 30.0);
}

void BM_FullResolve(benchmark::State& state) {
    Screen screen;
    Timed(state, [&] {
        MarkLayoutChanged();
        benchmark::DoNotOptimize(screen.ReadAll());
    });
    state.counters["widgets"] = static_cast<double>(screen.rects.size());
}
BENCHMARK(BM_FullResolve);

void BM_UnchangedFrame(benchmark::State& state) {
    // Every rectangle read again and the hover hit test at the pointer, nothing having moved.
    Screen screen;
    screen.ReadAll();
    Timed(state, [&] {
        benchmark::DoNotOptimize(screen.ReadAll());
        benchmark::DoNotOptimize(screen.events->Raycast({1000, 600}));
    });
}
BENCHMARK(BM_UnchangedFrame);

void BM_OneWidgetMovesFrame(benchmark::State& state) {
    // A tween moving one button every frame: its rectangle and the tap rectangles are refreshed.
    Screen screen;
    RectTransform& moving = *screen.rects[screen.rects.size() / 2];
    float x = 0;
    Timed(state, [&] {
        moving.SetAnchoredPosition({x += 1.0f, 0});
        benchmark::DoNotOptimize(screen.ReadAll());
        benchmark::DoNotOptimize(screen.events->Raycast({1000, 600}));
    });
}
BENCHMARK(BM_OneWidgetMovesFrame);

void BM_HitTest(benchmark::State& state) {
    // A tap on a button of a card in the middle of the screen: every target above it is tested first.
    Screen screen;
    Timed(state, [&] { benchmark::DoNotOptimize(screen.events->RaycastAll({1000, 600})); });
}
BENCHMARK(BM_HitTest);

void BM_DrawOrderRebuild(benchmark::State& state) {
    // After a widget came or went (a row added): the walk that orders the graphics again.
    Screen screen;
    Timed(state, [&] {
        UiRegistry::Current().MarkOrderChanged();
        benchmark::DoNotOptimize(UiRegistry::Current().DrawOrder().size());
    });
}
BENCHMARK(BM_DrawOrderRebuild);

void BM_EngineFrame(benchmark::State& state) {
    // A whole engine frame with the pointer hovering and nothing changing, for scale.
    Screen screen;
    Input::Feed().mousePosition = {1000, 600};
    Timed(state, [&] { screen.engine->Step(1.0 / 30.0); });
}
BENCHMARK(BM_EngineFrame);

}  // namespace
