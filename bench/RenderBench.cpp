// Drawing off-screen with the software renderer at 1920 x 1080, one whole engine frame an iteration:
// a menu of 500 widgets (panels, icons, labels and buttons under a scaler), and a room of 100 avatars
// with name plates on its ground under a HUD. "frame%" is the share of a 33 ms frame (30 frames a
// second) that one iteration takes; the software renderer is the slowest one the client draws with.
//
// Each scene runs as it stands (nothing changes: the picture is kept), with one card of the menu sliding
// along its row, with everything changing every frame (the whole menu fading, every avatar walking),
// and drawn whole every frame (what each frame cost before frames drew only what changed). "drawn%" is the
// share of the picture a frame drew again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ground.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UI.h"

namespace {

using namespace Platform;
using namespace Platform::UI;

// Times whole engine frames drawn into an off-screen image, for a dense menu and for a room with a
// HUD. RunFrames opens a Scene, lets a build function fill it with objects, runs three frames to
// warm up and then times the rest. The Scene has to exist before the build function runs, since
// its constructor sets up the engine and attaches the renderer. When no renderer can be opened the
// Scene is left with a null one, and RunFrames skips the benchmark before anything is built.
struct Scene {
    EngineScope engine;
    std::unique_ptr<Render::Renderer> renderer;

    Scene() {
        Log::SetLevel(LogLevel::Error);
        std::string error;
        renderer = Render::Renderer::OpenOffscreen(Render::OffscreenSettings({1920, 1080}), error);
        if (!renderer) {
            Log::Error("no off-screen renderer: {}", error);
            return;
        }
        renderer->Attach(*engine);
    }
    // Runs before the members are destroyed, so the renderer lets go of an engine that still
    // exists. The renderer, declared after the engine, is then also destroyed before it.
    ~Scene() {
        if (renderer)
            renderer->Detach();
    }

    static RectTransform& Canvas() {
        RectTransform& root = RectTransform::Create("Canvas");
        // The qualifier is needed because inside Scene the plain name Canvas means this function.
        root.GetGameObject().AddComponent<UI::Canvas>();
        auto& scaler = root.GetGameObject().AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
        // Layout numbers in the builders are in these reference units. At 1920 x 1080 both axes
        // give the same factor, 1920 / 1280 = 1080 / 720 = 1.5.
        scaler.SetReferenceResolution({1280, 720});
        return root;
    }
    static RectTransform& Place(const std::string& name, RectTransform& parent, glm::vec2 at,
                                glm::vec2 size) {
        RectTransform& rt = RectTransform::Create(name, &parent);
        // Equal anchors mean the size doesn't stretch with the parent, and with the pivot at zero
        // too, the position given is that of the widget's own corner.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta(size);
        return rt;
    }
};

// What changes from one frame to the next.
enum class Motion { None, One, All };
// Has the next frame draw everything again.
enum class Drawn { Changed, Whole };

// 50 cards of ten widgets: the card, an icon, a fill bar, a title, a caption, two buttons with labels,
// and a badge. One moving: the first card of the second row slides 4 pixels a frame, to and fro over
// its neighbours. All moving: the whole menu fades in and out a little (a canvas group's alpha).
void BuildMenu(Motion motion, std::function<void()>& everyFrame) {
    RectTransform& canvas = Scene::Canvas();
    if (motion == Motion::All) {
        CanvasGroup& fade = canvas.GetGameObject().AddComponent<CanvasGroup>();
        everyFrame = [&fade, frame = 0]() mutable {
            fade.alpha = 0.8f + 0.02f * static_cast<float>(frame++ % 10);
        };
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->Size = {64, 64};
    sprite->Pixels.assign(64 * 64 * 4, 200);
    for (int c = 0; c < 50; ++c) {
        const glm::vec2 at{10.0f + 125.0f * static_cast<float>(c % 10),
                           10.0f + 140.0f * static_cast<float>(c / 10)};
        RectTransform& card = Scene::Place("Card", canvas, at, {120, 135});
        card.GetGameObject().AddComponent<Image>().color = {0.2f, 0.2f, 0.3f, 0.9f};
        Scene::Place("Icon", card, {5, 70}, {60, 60}).GetGameObject().AddComponent<Image>().sprite = sprite;
        Image& bar = Scene::Place("Bar", card, {70, 70}, {45, 10}).GetGameObject().AddComponent<Image>();
        bar.type = Image::Type::Filled;
        bar.fillMethod = Image::FillMethod::Radial360;
        bar.SetFillAmount(0.6f);
        auto label = [&](const char* name, glm::vec2 p, glm::vec2 s, const std::string& text, float size) {
            Text& t = Scene::Place(name, card, p, s).GetGameObject().AddComponent<Text>();
            t.fontSize = size;
            t.SetText(text);
        };
        label("Title", {70, 100}, {50, 30}, "Card " + std::to_string(c), 14);
        label("Caption", {5, 45}, {110, 20}, "Level <color=#ffcc00>" + std::to_string(c % 30) + "</color>",
              12);
        for (int b = 0; b < 2; ++b) {
            RectTransform& button =
                Scene::Place("Button", card, {5.0f + 57.0f * static_cast<float>(b), 5}, {52, 30});
            button.GetGameObject().AddComponent<Image>();
            button.GetGameObject().AddComponent<Button>();
            label("ButtonLabel", {5.0f + 57.0f * static_cast<float>(b), 5}, {52, 30}, b ? "Sell" : "Use", 12);
        }
        if (motion == Motion::One && c == 10) {
            everyFrame = [&card, at, frame = 0]() mutable {
                const float offset = static_cast<float>(std::abs((frame++ % 100) - 50)) * 4.0f;
                card.SetAnchoredPosition(at + glm::vec2(offset, 0.0f));
            };
        }
    }
}

// All moving: every avatar walks a small circle of its own.
void BuildRoom(Motion motion, std::function<void()>& everyFrame) {
    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.GetTransform().SetPosition({0, 5, -20});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = false;
    GameObject& ground = GameObject::Create("Terrain");
    ground.GetTransform().SetPosition({-20, 0, -20});
    auto& floor = ground.AddComponent<Ground>();
    floor.color = {0.33f, 0.45f, 0.3f, 1.0f};
    floor.size = {40, 40};
    std::vector<std::pair<Transform*, glm::vec3>> walkers;
    for (int i = 0; i < 100; ++i) {
        GameObject& avatar = GameObject::Create("Avatar");
        const glm::vec3 at{static_cast<float>(i % 10) * 2.0f - 9.0f, 0, static_cast<float>(i / 10) * 2.0f};
        avatar.GetTransform().SetPosition(at);
        walkers.emplace_back(&avatar.GetTransform(), at);
        auto& look = avatar.AddComponent<CameraFacingShape>();
        look.shape = i % 2 ? CameraFacingShape::Shape::Ellipse : CameraFacingShape::Shape::Rectangle;
        look.color = {0.3f, 0.6f, 1.0f, 1.0f};
        look.size = {0.8f, 1.8f};
        look.namePlate = "Player " + std::to_string(i);
    }
    RectTransform& hud = Scene::Canvas();
    for (int i = 0; i < 20; ++i)
        Scene::Place("Hud", hud, {10.0f + 60.0f * static_cast<float>(i), 650}, {50, 50})
            .GetGameObject()
            .AddComponent<Image>();
    if (motion != Motion::None)
        everyFrame = [walkers, frame = 0]() mutable {
            const float a = static_cast<float>(frame++) * 0.1f;
            for (auto& [t, at] : walkers)
                t->SetPosition(at + 0.5f * glm::vec3(std::cos(a), 0.0f, std::sin(a)));
        };
}

void RunFrames(benchmark::State& state, void (*build)(Motion, std::function<void()>&), Motion motion,
               Drawn drawn) {
    Scene scene;
    if (!scene.renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    std::function<void()> everyFrame = [] {};
    build(motion, everyFrame);
    scene.engine->StepFrames(3, 1.0 / 30.0);  // textures and words made
    double area = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        everyFrame();
        if (drawn == Drawn::Whole)
            scene.renderer->Invalidate();
        scene.engine->Step(1.0 / 30.0);
        const Rect& a = scene.renderer->LastFrame().area;
        area += static_cast<double>(a.width) * static_cast<double>(a.height);
    }
    const double perIteration =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["frame%"] = 100.0 * perIteration / (1.0 / 30.0);
    // How much of the picture a frame drew again, on average.
    state.counters["drawn%"] = 100.0 * area / static_cast<double>(state.iterations()) / (1920.0 * 1080.0);
}

void BM_MenuUnchanged(benchmark::State& state) {
    RunFrames(state, BuildMenu, Motion::None, Drawn::Changed);
}
BENCHMARK(BM_MenuUnchanged)->Unit(benchmark::kMillisecond);

void BM_MenuOneMoving(benchmark::State& state) {
    RunFrames(state, BuildMenu, Motion::One, Drawn::Changed);
}
BENCHMARK(BM_MenuOneMoving)->Unit(benchmark::kMillisecond);

void BM_MenuAllFading(benchmark::State& state) {
    RunFrames(state, BuildMenu, Motion::All, Drawn::Changed);
}
BENCHMARK(BM_MenuAllFading)->Unit(benchmark::kMillisecond);

void BM_MenuDrawnWhole(benchmark::State& state) {
    RunFrames(state, BuildMenu, Motion::None, Drawn::Whole);
}
BENCHMARK(BM_MenuDrawnWhole)->Unit(benchmark::kMillisecond);

void BM_MenuFadingDrawnWhole(benchmark::State& state) {
    RunFrames(state, BuildMenu, Motion::All, Drawn::Whole);
}
BENCHMARK(BM_MenuFadingDrawnWhole)->Unit(benchmark::kMillisecond);

void BM_RoomUnchanged(benchmark::State& state) {
    RunFrames(state, BuildRoom, Motion::None, Drawn::Changed);
}
BENCHMARK(BM_RoomUnchanged)->Unit(benchmark::kMillisecond);

void BM_RoomAllWalking(benchmark::State& state) {
    RunFrames(state, BuildRoom, Motion::All, Drawn::Changed);
}
BENCHMARK(BM_RoomAllWalking)->Unit(benchmark::kMillisecond);

void BM_RoomDrawnWhole(benchmark::State& state) {
    RunFrames(state, BuildRoom, Motion::None, Drawn::Whole);
}
BENCHMARK(BM_RoomDrawnWhole)->Unit(benchmark::kMillisecond);

}  // namespace
