/*
 * Answers the game's input queries by name, key code or button number from the current engine's
 * InputFrame. Names go through one table and button numbers through a small switch; both end in a
 * KeyCode, so mouse buttons and keys share the same held, down and up sets. Feed hands out the
 * state to be written, while the getters read the snapshot that InputFrame::Advance took from it.
 * A name or button that maps to no key reads as not pressed.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/InputFrame.h"

namespace Platform {
namespace {

// Searched from the top in both directions, so order matters: a key's first row gives the name
// KeyCodeName returns, and later rows for the same key are only understood as input. Escape prints
// as "escape", though "esc" is also read. Names must be lower case here, because the lookup lowers
// its argument before comparing. Keep the array size equal to the number of rows: a larger one
// adds rows pairing KeyCode::None with an empty name.
constexpr std::array<std::pair<KeyCode, std::string_view>, 74> kNames{{
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Return, "return"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Delete, "delete"},
    {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},
    {KeyCode::LeftArrow, "left"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::Alpha0, "0"},
    {KeyCode::Alpha1, "1"},
    {KeyCode::Alpha2, "2"},
    {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"},
    {KeyCode::Alpha5, "5"},
    {KeyCode::Alpha6, "6"},
    {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"},
    {KeyCode::Alpha9, "9"},
    {KeyCode::A, "a"},
    {KeyCode::B, "b"},
    {KeyCode::C, "c"},
    {KeyCode::D, "d"},
    {KeyCode::E, "e"},
    {KeyCode::F, "f"},
    {KeyCode::G, "g"},
    {KeyCode::H, "h"},
    {KeyCode::I, "i"},
    {KeyCode::J, "j"},
    {KeyCode::K, "k"},
    {KeyCode::L, "l"},
    {KeyCode::M, "m"},
    {KeyCode::N, "n"},
    {KeyCode::O, "o"},
    {KeyCode::P, "p"},
    {KeyCode::Q, "q"},
    {KeyCode::R, "r"},
    {KeyCode::S, "s"},
    {KeyCode::T, "t"},
    {KeyCode::U, "u"},
    {KeyCode::V, "v"},
    {KeyCode::W, "w"},
    {KeyCode::X, "x"},
    {KeyCode::Y, "y"},
    {KeyCode::Z, "z"},
    {KeyCode::KeypadEnter, "enter"},
    {KeyCode::LeftShift, "left shift"},
    {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"},
    {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftAlt, "left alt"},
    {KeyCode::RightAlt, "right alt"},
    {KeyCode::F1, "f1"},
    {KeyCode::F2, "f2"},
    {KeyCode::F3, "f3"},
    {KeyCode::F4, "f4"},
    {KeyCode::F5, "f5"},
    {KeyCode::F6, "f6"},
    {KeyCode::F7, "f7"},
    {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"},
    {KeyCode::F10, "f10"},
    {KeyCode::F11, "f11"},
    {KeyCode::F12, "f12"},
    {KeyCode::BackQuote, "`"},
    {KeyCode::Mouse0, "mouse 0"},
    {KeyCode::Mouse1, "mouse 1"},
    {KeyCode::Mouse2, "mouse 2"},
    {KeyCode::None, "none"},
    // Aliases read by name only.
    {KeyCode::KeypadEnter, "[enter]"},
    {KeyCode::Escape, "esc"},
    {KeyCode::Return, "enter key"},
    {KeyCode::Backspace, "back"},
}};

std::optional<KeyCode> MouseKey(int button) {
    switch (button) {
        case 0:
            return KeyCode::Mouse0;
        case 1:
            return KeyCode::Mouse1;
        case 2:
            return KeyCode::Mouse2;
        default:
            return std::nullopt;
    }
}

// Looked up on each call, so a query follows whichever engine is current at that moment.
InputFrame& Frame() {
    return Engine::Current().Inputs();
}

}  // namespace

// Ignores ASCII case: "Left Shift" becomes "left shift" and gives LeftShift. "none" is a known
// name and gives KeyCode::None, not nullopt. "enter" is the keypad key; the main one is "return"
// or "enter key".
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 0x7f become where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (auto& [k, n] : kNames)
        if (n == lower)
            return k;
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    for (auto& [k, n] : kNames)
        if (k == key)
            return n;
    return "none";
}

// What is written here shows up in the getters below only after the next Advance.
InputState& Input::Feed() {
    return Frame().Feed();
}

bool Input::GetKey(KeyCode key) {
    return Frame().Held(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Frame().WentDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Frame().WentUp(key);
}
bool Input::GetKey(std::string_view name) {
    auto key = KeyCodeFromName(name);
    return key && Frame().Held(*key);
}
bool Input::GetKeyDown(std::string_view name) {
    auto key = KeyCodeFromName(name);
    return key && Frame().WentDown(*key);
}
bool Input::GetKeyUp(std::string_view name) {
    auto key = KeyCodeFromName(name);
    return key && Frame().WentUp(*key);
}
// Also true for a held mouse button, since buttons are KeyCodes in the same set.
bool Input::anyKey() {
    return Frame().AnyHeld();
}
bool Input::anyKeyDown() {
    return Frame().AnyWentDown();
}

bool Input::GetMouseButton(int button) {
    auto key = MouseKey(button);
    return key && Frame().Held(*key);
}
bool Input::GetMouseButtonDown(int button) {
    auto key = MouseKey(button);
    return key && Frame().WentDown(*key);
}
bool Input::GetMouseButtonUp(int button) {
    auto key = MouseKey(button);
    return key && Frame().WentUp(*key);
}
glm::vec2 Input::mousePosition() {
    return Frame().Current().mousePosition;
}
glm::vec2 Input::mouseScrollDelta() {
    return Frame().Current().mouseScrollDelta;
}

const std::string& Input::inputString() {
    return Frame().Current().inputString;
}

int Input::touchCount() {
    return static_cast<int>(Frame().Current().touches.size());
}
// The default touch has finger 0 and phase Began, just like a real one, so check touchCount first.
Touch Input::GetTouch(int index) {
    const auto& t = Frame().Current().touches;
    if (index < 0 || static_cast<std::size_t>(index) >= t.size())
        return {};
    return t[static_cast<std::size_t>(index)];
}
// Refers to the frame's own list, which the next Advance replaces; copy it to keep touches longer.
const std::vector<Touch>& Input::touches() {
    return Frame().Current().touches;
}

float Input::GetAxis(std::string_view name) {
    const auto& axes = Frame().Current().axes;
    // The map's transparent comparator lets find take the string_view without building a string.
    // Axis names, unlike key names, are case-sensitive.
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}
float Input::GetAxisRaw(std::string_view name) {
    return GetAxis(name);
}

}  // namespace Platform
