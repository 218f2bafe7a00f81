/*
 * Builds screen UI objects in code, each helper creating a rectangle or adding components to one
 * and returning a reference for the caller to adjust further. Larger pieces are composed from
 * smaller ones: a button is a tap target plus a stretched label, and a modal panel is a stretched
 * rectangle holding a backdrop and a window. Fades work in two stages: FadeTweens attaches the
 * tweens under fixed ids, then Tweens gathers them by id into weak references that RestartAll can
 * replay. The ids passed to Tweens must therefore match the strings set in FadeTweens.
 */
#include "shell/ui/ScreenBuild.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/tween/TweenComponent.h"

namespace Harrowlane::Core::UI::ScreenBuild {

using namespace Platform::UI;

RectTransform& ScreenCanvas(std::string name, int sortingOrder) {
    RectTransform& canvas = RectTransform::Create(std::move(name));
    Platform::GameObject& root = canvas.GetGameObject();
    auto& c = root.AddComponent<Platform::UI::Canvas>();
    c.SetRenderMode(RenderMode::ScreenSpaceOverlay);
    c.SetSortingOrder(sortingOrder);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kReferenceResolution);
    scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    // Halfway between matching width (0) and height (1), so both dimensions weigh equally in the
    // scale.
    scaler.SetMatchWidthOrHeight(0.5f);
    return canvas;
}

RectTransform& Stretched(std::string name, RectTransform& parent) {
    RectTransform& rt = RectTransform::Create(std::move(name), &parent);
    rt.Stretch();
    return rt;
}

RectTransform& Placed(std::string name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size) {
    RectTransform& rt = RectTransform::Create(std::move(name), &parent);
    // Both anchors share one point, so the rectangle doesn't stretch with its parent and the size
    // delta is its actual size. With anchor {1, 0} and offset {-20, 20}, its bottom-right corner
    // sits 20 units in from the parent's bottom-right corner.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition(offset);
    rt.SetSizeDelta(size);
    return rt;
}

Image& Picture(RectTransform& rt, Color color) {
    Image& image = rt.GetGameObject().AddComponent<Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Image& TapTarget(RectTransform& rt, Color color) {
    Image& image = Picture(rt, color);
    // Must follow Picture, which turns raycasts off.
    image.raycastTarget = true;
    return image;
}

Text& Label(RectTransform& rt, float size, TextAlignment alignment, std::string text) {
    Text& label = rt.GetGameObject().AddComponent<Text>();
    label.fontSize = size;
    label.alignment = alignment;
    label.raycastTarget = false;
    label.SetText(std::move(text));
    return label;
}

Button& PushButton(RectTransform& rt, std::string caption) {
    Image& face = TapTarget(rt, kButtonFace);
    Button& button = rt.GetGameObject().AddComponent<Button>();
    button.targetGraphic = face;
    Label(Stretched("Label", rt), 40.0f, TextAlignment::Center, std::move(caption));
    return button;
}

RectTransform& Window(std::string name, RectTransform& parent, glm::vec2 size) {
    RectTransform& window = Placed(std::move(name), parent, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    TapTarget(window, kWindow);
    return window;
}

Modal ModalPanel(std::string name, RectTransform& parent, glm::vec2 windowSize) {
    RectTransform& panel = Stretched(std::move(name), parent);
    // Created before the window, so the window is the later sibling and lies above it; in the
    // reverse order the backdrop would cover the window and take its taps.
    TapTarget(Stretched("Backdrop", panel), kBackdrop);
    return {panel, Window("Window", panel, windowSize)};
}

Image& FillBar(RectTransform& rt, Color color) {
    Image& fill = Picture(rt, color);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = 0;
    fill.SetFillAmount(0.0f);
    return fill;
}

// Call once per object: each call adds another group and another pair of tweens under the same
// ids.
void FadeTweens(RectTransform& rt, float duration) {
    Platform::GameObject& object = rt.GetGameObject();
    CanvasGroup& group = object.AddComponent<CanvasGroup>();
    // The inner lambdas copy a pointer to the group, so they stay usable after this function
    // returns, as long as the component lives. Alpha travels in x; the other three components are
    // ignored.
    auto alpha = [&group] {
        return Platform::TweenTarget::Of(
            Platform::TweenTarget::Kind::Alpha, group, [g = &group] { return glm::vec4(g->alpha, 0, 0, 0); },
            [g = &group](glm::vec4 v) { g->alpha = v.x; });
    };
    auto& enter = object.AddComponent<Platform::TweenComponent>();
    enter.id = "OnEnter";
    enter.target = alpha();
    enter.startValue = glm::vec4(0.0f);
    enter.endValue = glm::vec4(1.0f, 0, 0, 0);
    enter.duration = duration;
    auto& exit = object.AddComponent<Platform::TweenComponent>();
    exit.id = "OnExit";
    exit.target = alpha();
    exit.endValue = glm::vec4(0.0f);
    exit.duration = duration;
}

// An id that matches nothing gives an empty list, which RestartAll accepts as a no-op.
TweenRefs Tweens(Platform::GameObject& root, std::string_view id) {
    TweenRefs out;
    for (Platform::TweenComponent* tween : Platform::TweenComponent::FindById(root, id))
        out.emplace_back(tween);
    return out;
}

void RestartAll(const TweenRefs& tweens) {
    for (const auto& tween : tweens)
        if (Platform::TweenComponent* t = tween.Get())
            t->Restart(true);
}

}  // namespace Harrowlane::Core::UI::ScreenBuild
