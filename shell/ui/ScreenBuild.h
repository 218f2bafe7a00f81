#pragma once
// What the start-up screens' scene builders share: a screen-space canvas, rectangles placed on it,
// pictures, labels, buttons, modal windows, a horizontal fill bar, and the fade of a screen's content in
// ("OnEnter") and out ("OnExit") that the screens collect by id.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/UI.h"

namespace Harrowlane::Core::UI::ScreenBuild {

// The size the screens are laid out for: their canvas scalers' reference resolution.
inline constexpr glm::vec2 kReferenceResolution{1920.0f, 1080.0f};

// A screen-space canvas at this sorting order, scaled from kReferenceResolution like the overlay.
Platform::UI::RectTransform& ScreenCanvas(std::string name, int sortingOrder);
Platform::UI::RectTransform& Stretched(std::string name, Platform::UI::RectTransform& parent);
// A rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `offset`.
Platform::UI::RectTransform& Placed(std::string name, Platform::UI::RectTransform& parent, glm::vec2 anchor,
                                    glm::vec2 offset, glm::vec2 size);
// The screens' shared colours: a button's face, a window, and the dimmed backdrop behind a modal window.
inline constexpr Platform::UI::Color kButtonFace{0.22f, 0.45f, 0.85f, 1.0f};
inline constexpr Platform::UI::Color kWindow{0.12f, 0.12f, 0.16f, 0.95f};
inline constexpr Platform::UI::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};

// A picture only shows: taps pass through it.
Platform::UI::Image& Picture(Platform::UI::RectTransform& rt, Platform::UI::Color color);
// An image that takes taps: a button's face, a field's box, a window that keeps taps from what lies below.
Platform::UI::Image& TapTarget(Platform::UI::RectTransform& rt, Platform::UI::Color color);
// Labels never take taps.
Platform::UI::Text& Label(Platform::UI::RectTransform& rt, float size, Platform::UI::TextAlignment alignment,
                          std::string text = {});
// Makes rt a button: a face of kButtonFace that takes the taps, and the caption (40 points, centred) on a
// stretched child "Label"; a tap on the caption belongs to the button.
Platform::UI::Button& PushButton(Platform::UI::RectTransform& rt, std::string caption = {});
// A window of `size` in the middle of parent, taking the taps that land on it.
Platform::UI::RectTransform& Window(std::string name, Platform::UI::RectTransform& parent, glm::vec2 size);
// A modal panel stretched over parent: a "Backdrop" that takes every tap beneath it and a "Window" of
// windowSize in the middle.
struct Modal {
    Platform::UI::RectTransform& panel;
    Platform::UI::RectTransform& window;
};
Modal ModalPanel(std::string name, Platform::UI::RectTransform& parent, glm::vec2 windowSize);
// A filled image growing from the left, empty at first.
Platform::UI::Image& FillBar(Platform::UI::RectTransform& rt, Platform::UI::Color color);
// Gives rt a canvas group and two tweens of its alpha: "OnEnter" from 0 to 1, "OnExit" to 0.
void FadeTweens(Platform::UI::RectTransform& rt, float duration);

// For the screens: the tweens of root and below with this id, inactive ones included, and their restart
// (with their delays); a tween whose object is gone is skipped.
using TweenRefs = std::vector<Platform::Ref<Platform::TweenComponent>>;
TweenRefs Tweens(Platform::GameObject& root, std::string_view id);
void RestartAll(const TweenRefs& tweens);

}  // namespace Harrowlane::Core::UI::ScreenBuild
