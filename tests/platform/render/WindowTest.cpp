// A real window, on SDL's dummy video driver (no display needed): its size is the screen the UI
// lays out for, also after a person resizes it, and clicks land where they are drawn.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/render/RenderFixture.h"
#include "tests/support/Environment.h"

namespace RenderTest {
namespace {

using TestSupport::Environment;

// The one window this test has open (SDL numbers windows on from 1 for the whole process).
SDL_Window* TheWindow() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            found = w;
    return found;
}

// A left click at a point of the window (from its top left, y down), as SDL reports it.
void Click(glm::ivec2 windowPoint) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = windowPoint.x;
        e.button.y = windowPoint.y;
        SDL_PushEvent(&e);
    }
}

// SDL's dummy video driver: windows drawn in software into memory, no display and no GL driver.
// The text input is SDL's, one for the process: a test leaves it as SDL starts it.
class WindowTest : public ::testing::Test, public UiWorld {
protected:
    WindowTest() { env_.Set("SDL_VIDEODRIVER", "dummy"); }
    Environment env_;
};

TEST_F(WindowTest, AResizedWindowIsTheNewScreenForLayoutAndClicks) {
    std::string error;
    auto renderer = Render::Renderer::OpenWindow(Render::WindowSettings({400, 300}), error);
    ASSERT_NE(renderer, nullptr) << error;
    EXPECT_TRUE(renderer->HasWindow());
    renderer->Attach(*engine_);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& bar = RectTransform::Create("Bar", &canvas);  // along the top, the screen's width
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({0, 40});
    bar.GetGameObject().AddComponent<Image>();
    Button& button = bar.GetGameObject().AddComponent<Button>();
    subs_ += button.onClick.Subscribe([this] { journal_.Add("Bar"); });
    Step();
    EXPECT_EQ(Camera::ScreenSize(), glm::ivec2(400, 300));
    EXPECT_EQ(bar.ScreenRect(), (Rect{0, 260, 400, 40}));

    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 640, 200);
    Step(2);
    EXPECT_EQ(renderer->OutputSize(), glm::ivec2(640, 200));
    EXPECT_EQ(Camera::ScreenSize(), glm::ivec2(640, 200));
    EXPECT_EQ(bar.ScreenRect(), (Rect{0, 160, 640, 40}));

    // Near the top right: on the bar only in the new size (the old one was 400 wide).
    Click({600, 20});
    Step(3);
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{"Bar"});
    // 60 pixels down: below the bar, where the old size would have put it.
    Click({200, 60});
    Step(3);
    EXPECT_TRUE(journal_.Take().empty());
    renderer->Detach();
}

// The window's picture lives between frames: a frame with nothing changed keeps it, one with a widget
// moved draws only that part, a resize or textures lost draw it all, and what is read back is always
// the picture that drawing all of it again gives.
TEST_F(WindowTest, TheWindowKeepsItsPictureBetweenFrames) {
    using Kind = Render::FrameDrawn::Kind;
    std::string error;
    auto renderer = Render::Renderer::OpenWindow(Render::WindowSettings({400, 300}), error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->Attach(*engine_);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    RectTransform& canvas = NewCanvas("Canvas");
    NewRect("Back", canvas, {50, 50, 200, 150}).GetGameObject().AddComponent<Image>().color = Blue;
    RectTransform& moving = NewRect("Moving", canvas, {100, 100, 40, 40});
    moving.GetGameObject().AddComponent<Image>().color = Red;
    Text& label = NewRect("Label", canvas, {20, 250, 300, 40}).GetGameObject().AddComponent<Text>();
    label.fontSize = 24;
    label.SetText("Kept between frames");

    struct Moment {
        const char* name;
        std::function<void()> change;
        Kind drawn;
    };
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    const Moment moments[] = {
        {"the first frame", [] {}, Kind::Whole},
        {"nothing changed", [] {}, Kind::Kept},
        {"a widget moved",
         [&] {
             moving.SetAnchoredPosition({180, 120});
         },
         Kind::Part},
        {"nothing changed again", [] {}, Kind::Kept},
        {"the window resized", [&] { SDL_SetWindowSize(window, 640, 200); }, Kind::Whole},
        {"nothing changed at the new size", [] {}, Kind::Kept},
        {"the renderer's textures lost",
         [] {
             SDL_Event e{};
             e.type = SDL_RENDER_TARGETS_RESET;
             SDL_PushEvent(&e);
         },
         Kind::Whole},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        moment.change();
        Step();
        EXPECT_EQ(renderer->LastFrame().kind, moment.drawn);
        const Sprite shown = renderer->ReadPixels();
        renderer->Invalidate();
        renderer->DrawFrame();
        EXPECT_EQ(shown.Pixels, renderer->ReadPixels().Pixels);
    }
    EXPECT_EQ(renderer->OutputSize(), glm::ivec2(640, 200));
    renderer->Detach();
}

TEST_F(WindowTest, TheWindowsTextInputIsOnOnlyWhileAFieldIsFocused) {
    std::string error;
    auto renderer = Render::Renderer::OpenWindow(Render::WindowSettings({400, 300}), error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->Attach(*engine_);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& rt = NewRect("Name", canvas, {20, 200, 200, 40});  // window y 60..100
    rt.GetGameObject().AddComponent<Image>();
    InputField& field = rt.GetGameObject().AddComponent<InputField>();
    Step();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no field focused at the start";

    Click({100, 80});
    Step(3);
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(SDL_IsTextInputActive());

    Click({300, 250});  // beside the field: it loses the focus
    Step(3);
    ASSERT_FALSE(field.isFocused());
    EXPECT_FALSE(SDL_IsTextInputActive());

    Click({100, 80});
    Step(3);
    rt.GetGameObject().SetActive(false);  // a field hidden while focused ends its edit
    Step(2);
    EXPECT_FALSE(SDL_IsTextInputActive());

    renderer.reset();
    EXPECT_TRUE(SDL_IsTextInputActive()) << "left as SDL starts it";
}

}  // namespace
}  // namespace RenderTest
