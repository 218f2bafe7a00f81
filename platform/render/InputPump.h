#pragma once
// Turns the SDL events of a window into what the engine's input frame is fed (InputState), at step 1
// of every frame, so a click in the window takes the same path through the event system as a test's
// fed click: mouse buttons and position, the wheel, touches, keys, typed text.
//
// Coordinates become screen pixels with the origin at the bottom left (the centre of the pixel hit).
// A press and its release arriving between two frames would cancel out in the held keys, so the
// events are taken in order until one would undo a change already made in this frame; it and those
// after it wait for the next frame. Mouse events SDL makes up from touches are dropped (the touches
// come themselves); key repeats are dropped (a held key stays held). The window's close button asks
// the application to quit, as Ctrl-C does.
#include <deque>
#include <map>
#include <utility>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/engine/Input.h"

namespace Platform::Render {

class InputPump {
public:
    // Takes the waiting SDL events into state; outputSize is the drawn area in pixels, windowSize the
    // window's (they differ on high-density screens).
    void Feed(InputState& state, glm::ivec2 outputSize, glm::ivec2 windowSize);
    // Whether a window asked to be closed (also passed on to Application::Quit).
    bool CloseRequested() const { return closeRequested_; }
    // Whether SDL said since the last call that the renderer's textures lost what was drawn in them.
    bool TakePictureLost() { return std::exchange(pictureLost_, false); }

    // The engine's key for an SDL key (KeyCode::None for keys the game does not read).
    static KeyCode KeyFor(SDL_Keycode key);

private:
    std::deque<SDL_Event> pending_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 0;
    bool closeRequested_ = false;
    bool pictureLost_ = false;
};

}  // namespace Platform::Render
