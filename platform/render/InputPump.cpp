/*
 * Empties SDL's event queue into pending_ and applies it in order to the engine's input state
 * until an event has to wait. Feed works out the scale from window to output, then hands the
 * events one by one to apply, whose false stops the loop and leaves the rest for the next call.
 * Waiting events, finger numbers and the close and picture-lost flags last between calls as
 * members; the sets of keys and fingers already used start empty in every call.
 */
#include "platform/render/InputPump.h"

#include <set>
#include <utility>

#include "platform/engine/Application.h"

namespace Platform::Render {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    KeyCode key;
};

// Holds the keys outside the letter, digit and function-key ranges that KeyFor computes; a key
// with no row here becomes None and has no effect in Feed.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace},  {SDLK_TAB, KeyCode::Tab},
    {SDLK_RETURN, KeyCode::Return},        {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_SPACE, KeyCode::Space},          {SDLK_DELETE, KeyCode::Delete},
    {SDLK_UP, KeyCode::UpArrow},           {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},       {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},   {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},        {SDLK_BACKQUOTE, KeyCode::BackQuote},
};

KeyCode MouseKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// A range is mapped by the distance from its first key: SDLK_c - SDLK_a is 2, so the result is
// KeyCode::A + 2. This holds only while KeyCode lists A to Z, Alpha0 to Alpha9 and F1 to F12 in
// order and without gaps.
KeyCode InputPump::KeyFor(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    for (const KeyPair& k : kKeys)
        if (k.sdl == key)
            return k.key;
    return KeyCode::None;
}

void InputPump::Feed(InputState& state, glm::ivec2 outputSize, glm::ivec2 windowSize) {
    SDL_PumpEvents();
    SDL_Event e;
    // New events go behind those held back last time, so the order of arrival survives.
    while (SDL_PollEvent(&e))
        pending_.push_back(e);

    const glm::vec2 out(outputSize);
    // A window without a size gives scale 1 instead of a division by zero.
    const glm::vec2 scale =
        windowSize.x > 0 && windowSize.y > 0 ? out / glm::vec2(windowSize) : glm::vec2(1.0f);
    // Window coordinates (top left, y down) to screen pixels (bottom left, y up), at the pixel's centre.
    auto screen = [&](float x, float y) {
        // For an 800 x 600 window with 1600 x 1200 output the scale is 2, and a click at (10, 20)
        // lands at x = 10.5 * 2 = 21 and y = 1200 - 20.5 * 2 = 1159.
        return glm::vec2{(x + 0.5f) * scale.x, out.y - (y + 0.5f) * scale.y};
    };
    std::set<KeyCode> changed;
    std::set<int> touched;
    // Applies one event; false when it has to wait for the next frame.
    auto apply = [&](const SDL_Event& ev) {
        auto key = [&](KeyCode k, bool down) {
            if (k == KeyCode::None)
                return true;
            // Tested before changed is touched, so an event without effect does not use up the
            // key's one change in this frame.
            if (state.held.contains(k) == down)
                return true;  // no change (a repeat, or a release of a key pressed before we looked)
            // If A goes down and up between two frames, the press is applied and the release finds
            // A in the set, so it waits and the game sees A held for a frame.
            if (!changed.insert(k).second)
                return false;
            if (down)
                state.Press(k);
            else
                state.Release(k);
            return true;
        };
        switch (ev.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                Application::Quit();
                return true;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    state.mousePosition =
                        screen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID)
                    return true;
                const KeyCode k = MouseKey(ev.button.button);
                // Has to come before the position is written; key would refuse the event too late,
                // and a release held back would already have moved the pointer in the frame of its
                // press.
                if (k != KeyCode::None && changed.contains(k))
                    return false;
                state.mousePosition =
                    screen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                return key(k, ev.type == SDL_MOUSEBUTTONDOWN);
            }
            case SDL_MOUSEWHEEL:
                if (ev.wheel.which != SDL_TOUCH_MOUSEID)
                    state.mouseScrollDelta += glm::vec2(ev.wheel.preciseX, ev.wheel.preciseY);
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (ev.key.repeat)
                    return true;
                return key(KeyFor(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                pictureLost_ = true;
                return true;
            case SDL_TEXTINPUT:
                // Adds to the string, as one frame can bring several pieces of text.
                state.inputString += ev.text.text;
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A known finger keeps its number and a new one takes the next, which is not used
                // again: after fingers 0 and 1 have lifted, the next touch is 2.
                auto [it, fresh] = fingers_.try_emplace(ev.tfinger.fingerId, nextFinger_);
                if (fresh)
                    ++nextFinger_;
                // One Touch for each finger in a frame: a finger that lands and moves between two
                // frames reports Began now and Moved in the next.
                if (touched.contains(it->second))
                    return false;
                touched.insert(it->second);
                Touch t;
                t.fingerId = it->second;
                t.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                          : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
                // SDL gives finger positions as shares of the window with y down: (0.25, 0.25) on
                // 800 x 600 becomes (200, 450). The movement below only changes its sign in y,
                // since a difference has no origin to shift.
                t.position = {ev.tfinger.x * out.x, (1.0f - ev.tfinger.y) * out.y};
                t.deltaPosition = {ev.tfinger.dx * out.x, -ev.tfinger.dy * out.y};
                state.touches.push_back(t);
                if (ev.type == SDL_FINGERUP)
                    fingers_.erase(it);
                return true;
            }
            default:
                return true;
        }
    };
    // Stops at the first refusal even if later events could be applied, as they would otherwise
    // overtake it. The first event of a call finds both sets empty and is accepted, so the queue
    // keeps moving.
    while (!pending_.empty()) {
        if (!apply(pending_.front()))
            break;
        pending_.pop_front();
    }
}

}  // namespace Platform::Render
