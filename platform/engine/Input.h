#pragma once
// Input for the current frame. The platform (or a test) feeds an InputState; at step 1 the frame loop
// takes it as this frame's input, working out which keys went down or up since the previous frame.
// Touches are per frame: what was fed is consumed by one frame.
// The lower-case getters keep the names the game's host gives them, so game code reads as written for it.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    KeypadEnter,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    BackQuote,
    Mouse0,
    Mouse1,
    Mouse2,
};

// "return", "space", "a", "f1", "enter" (keypad), "up"...; nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

// What the platform feeds; persists until changed, except touches (consumed by one frame).
struct InputState {
    std::set<KeyCode> held;
    std::vector<Touch> touches;
    std::map<std::string, float, std::less<>> axes;
    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseScrollDelta{0.0f};  // consumed by one frame
    std::string inputString;           // text typed since the last frame (UTF-8); consumed by one frame

    void Press(KeyCode key) { held.insert(key); }
    void Release(KeyCode key) { held.erase(key); }
    void SetAxis(std::string name, float value) { axes[std::move(name)] = value; }
};

class Input {
public:
    // The state to feed (tests set keys, touches and axes here before stepping a frame).
    static InputState& Feed();

    static bool GetKey(KeyCode key);      // held this frame
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static glm::vec2 mouseScrollDelta();
    // The text typed this frame (UTF-8), for the focused text entry.
    static const std::string& inputString();

    static int touchCount();
    static Touch GetTouch(int index);  // a default touch when out of range
    static const std::vector<Touch>& touches();

    // 0 for an unknown axis.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
};

}  // namespace Platform
