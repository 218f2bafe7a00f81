#pragma once
// Test helpers for drawing: an off-screen renderer attached to a fresh engine with an EventSystem,
// widgets placed in screen pixels (UiFixture.h), and the drawn frame read back by screen coordinates.
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "tests/support/UiFixture.h"

namespace RenderTest {

using namespace Platform;
using namespace Platform::UI;
using UiTest::UiWorld;

inline constexpr glm::ivec2 kScreen{320, 240};

inline constexpr Color Red{1, 0, 0, 1};
inline constexpr Color Green{0, 1, 0, 1};
inline constexpr Color Blue{0, 0, 1, 1};

// A drawn frame, read with the UI's coordinates: x right, y up from the bottom-left pixel.
struct Picture {
    Sprite pixels;
    glm::u8vec4 At(int x, int y) const { return pixels.At(x, pixels.Size.y - 1 - y); }
    bool IsColor(int x, int y, glm::u8vec4 c, int tolerance = 1) const {
        const glm::ivec4 d = glm::abs(glm::ivec4(At(x, y)) - glm::ivec4(c));
        return d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
    }
};

// The picture of what the current engine holds now, drawn whole by an off-screen renderer of its own
// (never attached): what a frame that draws only what changed must come to.
inline Picture WholeDrawOf(glm::ivec2 size, Color background = {0, 0, 0, 1}) {
    std::string error;
    auto reference = Render::Renderer::OpenOffscreen(Render::OffscreenSettings(size), error);
    if (!reference) {
        ADD_FAILURE() << "no off-screen renderer: " << error;
        return {};
    }
    reference->background = background;
    reference->DrawFrame();
    return {reference->ReadPixels()};
}

class RenderWorld : public UiWorld {
public:
    RenderWorld() {
        std::string error;
        renderer_ = Render::Renderer::OpenOffscreen(Render::OffscreenSettings(kScreen), error);
        if (!renderer_)
            ADD_FAILURE() << "no off-screen renderer: " << error;
        else
            renderer_->Attach(*engine_);
        // SDL's event queue is the process's: nothing a previous test left may reach this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~RenderWorld() {
        if (renderer_)
            renderer_->Detach();
    }

    Picture Frame() {
        Step();
        return {renderer_->ReadPixels()};
    }

    // A rectangle of one colour at (x, y, w, h) under parent.
    static Image& NewImage(const std::string& name, RectTransform& parent, Rect r, Color color) {
        Image& image = NewRect(name, parent, r).GetGameObject().AddComponent<Image>();
        image.color = color;
        return image;
    }

    std::unique_ptr<Render::Renderer> renderer_;
};

class RenderFixture : public ::testing::Test, public RenderWorld {};

}  // namespace RenderTest
