#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/Fonts.h"
#include "platform/render/InputPump.h"
#include "platform/render/Png.h"
#include "platform/render/Repaint.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/Surface.h"
#include "platform/render/TextPainter.h"
#include "platform/render/WorldPainter.h"

namespace Platform::Render {

// SDL's subsystems and the font library, taken for the renderer's lifetime (both count their users).
class SdlUse {
public:
    SdlUse(Uint32 systems, std::string& error) : systems_(systems) {
        // Ctrl-C stays the application's: SDL would otherwise turn it into a quit event of its own.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(systems) != 0) {
            error = Log::OneLine(SDL_GetError());
            return;
        }
        sdl_ = true;
        if (TTF_Init() != 0) {
            error = "the font library did not start: " + Log::OneLine(TTF_GetError());
            return;
        }
        ttf_ = true;
    }
    ~SdlUse() {
        if (ttf_)
            TTF_Quit();
        if (sdl_)
            SDL_QuitSubSystem(systems_);
        // The last user lets go of what SDL holds besides its subsystems (its desktop-bus connection),
        // also after a start that failed half-way.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
    SdlUse(const SdlUse&) = delete;
    SdlUse& operator=(const SdlUse&) = delete;
    bool Ok() const { return sdl_ && ttf_; }

private:
    Uint32 systems_;
    bool sdl_ = false, ttf_ = false;
};

struct Renderer::Impl {
    // Declared in the order they are made; destroyed in reverse, the SDL objects before SDL itself.
    std::unique_ptr<SdlUse> sdl;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;  // off-screen
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Fonts> fonts;
    std::unique_ptr<Surface> surface;
    std::unique_ptr<SpriteTextures> sprites;
    std::unique_ptr<TextPainter> text;
    std::unique_ptr<CanvasPainter> canvases;
    std::unique_ptr<WorldPainter> world;
    std::unique_ptr<Repaint> repaint;
    InputPump input;
    // A window's picture, kept between frames: after a present the window's own buffer holds nothing
    // that can be drawn over. None off-screen (the surface keeps it), or where no such texture can be
    // made (every frame is then drawn whole, straight into the window).
    SDL_Texture* picture = nullptr;
    glm::ivec2 pictureSize{0, 0};
    glm::ivec2 failedAt{-1, -1};
    bool wholeNext = true;
    FrameDrawn last;

    ~Impl() {
        // Text input as SDL starts it, for whoever opens SDL in this process after us.
        if (window && !SDL_IsTextInputActive())
            SDL_StartTextInput();
        repaint.reset();
        canvases.reset();
        world.reset();
        text.reset();
        sprites.reset();
        surface.reset();
        fonts.reset();
        if (picture)
            SDL_DestroyTexture(picture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (target)
            SDL_FreeSurface(target);
        if (window)
            SDL_DestroyWindow(window);
    }

    // The painters over the renderer made; false (with error) without a font.
    bool Finish(const std::string& fontPath, std::string& error) {
        const std::string path = Fonts::Locate(fontPath, error);
        if (path.empty())
            return false;
        fonts = std::make_unique<Fonts>(path);
        if (!fonts->Get(16, 0)) {
            error = "the font '" + path + "' does not open: " + Log::OneLine(TTF_GetError());
            return false;
        }
        surface = std::make_unique<Surface>(renderer);
        sprites = std::make_unique<SpriteTextures>(renderer);
        text = std::make_unique<TextPainter>(*surface, *fonts);
        canvases = std::make_unique<CanvasPainter>(*surface, *sprites, *text);
        world = std::make_unique<WorldPainter>(*surface, *sprites, *text);
        repaint = std::make_unique<Repaint>(*surface, *canvases, *world, *text);
        return true;
    }

    // For a window: draws into the texture of its size, made again when the size changed. False when
    // the frame must be drawn whole (a new texture, or none).
    bool UsePicture() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const glm::ivec2 size{w, h};
        if (picture && pictureSize == size) {
            SDL_SetRenderTarget(renderer, picture);
            return true;
        }
        if (picture)
            SDL_DestroyTexture(picture);
        picture = nullptr;
        pictureSize = size;
        if (size == failedAt || size.x <= 0 || size.y <= 0)
            return false;
        if (!SDL_RenderTargetSupported(renderer))
            Log::Warning("the window's renderer draws into no textures: every frame is drawn whole");
        else if (!(picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               size.x, size.y)))
            Log::Warning(
                "no texture of {} x {} to keep the window's picture in ({}): every frame is drawn whole",
                size.x, size.y, Log::OneLine(SDL_GetError()));
        if (!picture) {
            failedAt = size;  // said once; tried again at another size
            return false;
        }
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer, picture);
        return false;
    }

    void ShowPicture() {
        if (picture) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
    }
};

glm::ivec2 WindowSettings::FittedTo(glm::ivec2 usable) const {
    const glm::ivec2 wanted = glm::max(size, glm::ivec2(1));
    if (usable.x <= 0 || usable.y <= 0 || (wanted.x <= usable.x && wanted.y <= usable.y))
        return wanted;
    const double scale =
        0.9 * std::min(static_cast<double>(usable.x) / wanted.x, static_cast<double>(usable.y) / wanted.y);
    return glm::max(glm::ivec2(glm::dvec2(wanted) * scale + 0.5), glm::ivec2(1));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
    Detach();
}

std::unique_ptr<Renderer> Renderer::OpenWindow(const WindowSettings& settings, std::string& error) {
    // No Wayland display named and no driver chosen: SDL leaves Wayland out of its tries, where the
    // Wayland library would print errors of its own on the terminal.
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    if (!named("SDL_VIDEODRIVER") && !named("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
    auto impl = std::make_unique<Impl>();
    impl->sdl = std::make_unique<SdlUse>(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error);
    if (!impl->sdl->Ok())
        return nullptr;
    // Without a display SDL falls back to video drivers that show nothing; a window nobody can see is
    // no window, unless someone chose such a driver on purpose.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(chosen && driver == chosen)) {
        error = "no display to open a window on";
        return nullptr;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = {};  // no bounds known: the size asked for
    const glm::ivec2 size = settings.FittedTo({usable.w, usable.h});
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.x, size.y, flags);
    if (!impl->window) {
        error = "the window did not open: " + Log::OneLine(SDL_GetError());
        return nullptr;
    }
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!impl->renderer)  // no graphics driver: draw in software, still in the window
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!impl->renderer) {
        error = "no renderer for the window: " + Log::OneLine(SDL_GetError());
        return nullptr;
    }
    if (!impl->Finish(settings.fontPath, error))
        return nullptr;
    // SDL starts with text input on; it stays off until a field is focused (FeedInput).
    SDL_StopTextInput();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::OpenOffscreen(const OffscreenSettings& settings, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->sdl = std::make_unique<SdlUse>(SDL_INIT_EVENTS, error);
    if (!impl->sdl->Ok())
        return nullptr;
    const glm::ivec2 size = glm::clamp(settings.size, glm::ivec2(1), glm::ivec2(16384));
    // ARGB8888: the format SDL's blitters have fast paths for, and the one text and sprites are made in.
    impl->target = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->target) {
        error = "no off-screen surface: " + Log::OneLine(SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->target);
    if (!impl->renderer) {
        error = "no software renderer: " + Log::OneLine(SDL_GetError());
        return nullptr;
    }
    if (!impl->Finish(settings.fontPath, error))
        return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::HasWindow() const {
    return impl_->window != nullptr;
}

glm::ivec2 Renderer::OutputSize() const {
    return impl_->surface->Size();
}

void Renderer::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    impl_->wholeNext = true;
    engine.App().screenSize = OutputSize();
    attached_ += engine.OnInputFeed().Subscribe([this, &engine] { FeedInput(engine); });
    attached_ += engine.Render().endFrame.Subscribe([this] { DrawFrame(); });
}

void Renderer::Detach() {
    attached_.Clear();
    engine_ = nullptr;
}

void Renderer::FeedInput(Engine& engine) {
    const glm::ivec2 output = OutputSize();
    glm::ivec2 window = output;
    if (impl_->window)
        SDL_GetWindowSize(impl_->window, &window.x, &window.y);
    // A resized window is the new screen: canvases and cameras re-lay for it this very frame.
    if (output.x > 0 && output.y > 0 && engine.App().screenSize != output)
        engine.App().screenSize = output;
    if (impl_->window) {
        // As last frame's updates left the focus: typed text is taken only while a field wants it.
        const bool wanted = UI::UiRegistry::Current().AnyFieldFocused();
        if (wanted != static_cast<bool>(SDL_IsTextInputActive()))
            wanted ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    impl_->input.Feed(engine.Inputs().Feed(), output, window);
    if (impl_->input.TakePictureLost())
        Invalidate();
}

void Renderer::DrawFrame() {
    Impl& m = *impl_;
    bool whole = std::exchange(m.wholeNext, false);
    if (m.window && !m.UsePicture())
        whole = true;
    m.sprites->Sweep();
    m.last = m.repaint->Draw(background, whole);
    if (m.window)
        m.ShowPicture();
    m.text->EndFrame();
}

void Renderer::Invalidate() {
    impl_->wholeNext = true;
}

const FrameDrawn& Renderer::LastFrame() const {
    return impl_->last;
}

Sprite Renderer::ReadPixels() const {
    Sprite picture;
    picture.Size = OutputSize();
    if (picture.Empty())
        return picture;
    picture.Pixels.resize(static_cast<std::size_t>(picture.Size.x) *
                          static_cast<std::size_t>(picture.Size.y) * 4);
    // A window's picture is in its texture: the window's buffer is undefined after a present.
    const bool kept = impl_->picture && impl_->pictureSize == picture.Size;
    if (kept)
        SDL_SetRenderTarget(impl_->renderer, impl_->picture);
    const int read = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          picture.Pixels.data(), picture.Size.x * 4);
    if (kept)
        SDL_SetRenderTarget(impl_->renderer, nullptr);
    if (read != 0) {
        Log::Warning("cannot read the drawn frame: {}", Log::OneLine(SDL_GetError()));
        return Sprite{};
    }
    return picture;
}

bool Renderer::Screenshot(const std::string& path, std::string& error) const {
    const Sprite picture = ReadPixels();
    return WritePng(picture, path, error);
}

std::size_t Renderer::SpriteTextureCount() const {
    return impl_->sprites->Size();
}

std::size_t Renderer::WordTextureCount() const {
    return impl_->text->CachedWords();
}

}  // namespace Platform::Render
