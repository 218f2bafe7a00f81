/*
 * Assembles the main menu's object tree in code and hands its widgets to MainMenuUI. Register
 * gives Build to the scene manager as the builder behind the scene's name. Build works from the
 * outside in: canvas and scaler, then the menu with its two fades, labels and buttons, then the
 * server panel, and last the component that holds references to them. The file-local helpers each
 * create or dress one rectangle and return a reference, which is how a widget made deep in the
 * tree reaches a field of the UI component.
 */
#include "shell/MainMenuScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/UI.h"
#include "shell/MainMenuUI.h"
#include "shell/ServerPanelUI.h"
#include "shell/ServerWidgetUI.h"

namespace Harrowlane::Core::UI {

namespace {

using namespace Platform;
using namespace Platform::UI;

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kWindow{0.12f, 0.12f, 0.16f, 0.95f};
constexpr Color kButton{0.22f, 0.45f, 0.85f, 1.0f};
constexpr Color kScreen{0.05f, 0.07f, 0.1f, 1.0f};

RectTransform& Stretched(const char* name, RectTransform& parent) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.Stretch();
    return rt;
}

// A rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `offset`.
RectTransform& Placed(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    // Equal anchors make the size delta the full size rather than a margin on the parent's size.
    // With the pivot on the same point, the offset runs between matching edges: anchor {0.5, 1}
    // with offset {0, -30} puts the top edge 30 units below the parent's top.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition(offset);
    rt.SetSizeDelta(size);
    return rt;
}

Image& AddImage(RectTransform& rt, Color color, bool tapTarget) {
    Image& image = rt.GetGameObject().AddComponent<Image>();
    image.color = color;
    image.raycastTarget = tapTarget;
    return image;
}

// Labels never take taps: a tap on a caption belongs to the button below it.
Text& AddLabel(RectTransform& rt, const char* text, float size, TextAlignment alignment) {
    Text& label = rt.GetGameObject().AddComponent<Text>();
    label.SetText(text);
    label.fontSize = size;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

Button& AddButton(const char* name, const char* caption, RectTransform& parent, glm::vec2 anchor,
                  glm::vec2 offset, glm::vec2 size) {
    RectTransform& rt = Placed(name, parent, anchor, offset, size);
    Button& button = rt.GetGameObject().AddComponent<Button>();
    // The face has to be a tap target: the caption ignores taps, so without it a tap on the button
    // would hit nothing.
    button.targetGraphic = AddImage(rt, kButton, true);
    AddLabel(Stretched("Label", rt), caption, 40.0f, TextAlignment::Center);
    return button;
}

// Prepares an alpha tween on the menu object and leaves it unstarted; the id tells the two fades
// on that object apart.
void AddFade(GameObject& menu, CanvasGroup& group, const char* id, float from, float to) {
    auto& tween = menu.AddComponent<TweenComponent>();
    tween.id = id;
    CanvasGroup* g = &group;
    // The tween works on four-component vectors, so the alpha travels in x and the rest stays
    // zero: OnEnter runs from (0, 0, 0, 0) to (1, 0, 0, 0). The closures hold a plain pointer, and
    // the group must therefore live as long as the tween; both callers put the two on the same
    // object.
    tween.target = TweenTarget::Of(
        TweenTarget::Kind::Alpha, group, [g] { return glm::vec4(g->alpha, 0.0f, 0.0f, 0.0f); },
        [g](glm::vec4 v) { g->alpha = v.x; });
    tween.startValue = glm::vec4(from, 0.0f, 0.0f, 0.0f);
    tween.endValue = glm::vec4(to, 0.0f, 0.0f, 0.0f);
    tween.duration = MainMenuScene::FadeSeconds;
}

ServerPanelUI& BuildServerPanel(RectTransform& canvas) {
    RectTransform& panel = Stretched("ServerPanel", canvas);
    // Takes the taps that miss the window, so the menu's buttons beneath stay out of reach while
    // the panel is open.
    AddImage(Stretched("Backdrop", panel), kBackdrop, true);
    RectTransform& window = Placed("Window", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {1300.0f, 860.0f});
    AddImage(window, kWindow, true);
    AddLabel(Placed("Title", window, {0.5f, 1.0f}, {0.0f, -30.0f}, {1200.0f, 72.0f}), "Servers", 52.0f,
             TextAlignment::Top);
    // The rows' area covers 120 to 700 of the window's 860 units, measured from the top. The close
    // button starts at 860 - 40 - 96 = 724, which leaves 24 units between them.
    RectTransform& container = Placed("Container", window, {0.5f, 1.0f}, {0.0f, -120.0f}, {1200.0f, 580.0f});
    auto& rows = container.GetGameObject().AddComponent<VerticalLayoutGroup>();
    rows.spacing = 12.0f;
    rows.childAlignment = TextAlignment::Top;
    auto& ui = panel.GetGameObject().AddComponent<ServerPanelUI>();
    ui.Container = container;
    ui.CloseButton = AddButton("CloseButton", "Close", window, {0.5f, 0.0f}, {0.0f, 40.0f}, {320.0f, 96.0f});
    return ui;
}

}  // namespace

void MainMenuScene::Build(Scene) {
    RectTransform& canvas = RectTransform::Create("MainMenu");
    GameObject& root = canvas.GetGameObject();
    Canvas& c = root.AddComponent<Canvas>();
    c.SetRenderMode(RenderMode::ScreenSpaceOverlay);
    c.SetSortingOrder(SortingOrder);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({ReferenceWidth, ReferenceHeight});
    scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    // Width and height weigh equally, so a screen of another shape than the reference is scaled by
    // a mix of both ratios.
    scaler.SetMatchWidthOrHeight(0.5f);

    RectTransform& menu = Stretched("Menu", canvas);
    AddImage(menu, kScreen, false);
    // The group sits on the menu and not on the canvas, so the fades leave the server panel, a
    // sibling of the menu, at full alpha.
    auto& group = menu.GetGameObject().AddComponent<CanvasGroup>();
    AddFade(menu.GetGameObject(), group, "OnEnter", 0.0f, 1.0f);
    AddFade(menu.GetGameObject(), group, "OnExit", 1.0f, 0.0f);

    AddLabel(Placed("Title", menu, {0.5f, 1.0f}, {0.0f, -120.0f}, {1400.0f, 160.0f}), "Harrowlane", 120.0f,
             TextAlignment::Center);
    // Text and server button form one row: the text spans x from -570 to 330, and the button, 260
    // wide around 460, begins at 330.
    Text& serverText = AddLabel(Placed("ServerText", menu, {0.5f, 0.5f}, {-120.0f, 160.0f}, {900.0f, 72.0f}),
                                "", 44.0f, TextAlignment::Center);
    Button& server =
        AddButton("ServerButton", "Servers", menu, {0.5f, 0.5f}, {460.0f, 160.0f}, {260.0f, 80.0f});
    Button& play = AddButton("PlayButton", "Play", menu, {0.5f, 0.5f}, {0.0f, -20.0f}, {520.0f, 160.0f});
    const glm::vec2 small{300.0f, 96.0f};
    // Four buttons 300 wide with centres 360 apart leave gaps of 60 and lie symmetrically around
    // the middle, from -690 to 690.
    Button& settings = AddButton("SettingsButton", "Settings", menu, {0.5f, 0.0f}, {-540.0f, 60.0f}, small);
    Button& terms = AddButton("TermsButton", "Terms", menu, {0.5f, 0.0f}, {-180.0f, 60.0f}, small);
    Button& logout = AddButton("LogoutButton", "Logout", menu, {0.5f, 0.0f}, {180.0f, 60.0f}, small);
    Button& exit = AddButton("ExitButton", "Exit", menu, {0.5f, 0.0f}, {540.0f, 60.0f}, small);
    // Created after the menu under the same canvas, so it draws over the menu and gets taps first.
    ServerPanelUI& panel = BuildServerPanel(canvas);

    // Objects built into a scene wake once the builder has returned, so the references are in place by
    // then.
    auto& ui = root.AddComponent<MainMenuUI>();
    ui.PlayButton = play;
    ui.SettingsButton = settings;
    ui.ExitButton = exit;
    ui.TermsButton = terms;
    ui.ServerButton = server;
    ui.LogoutButton = logout;
    ui.ServerText = serverText;
    ui.ServerPanel = panel;
}

void MainMenuScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build, true);
    // Registered along with the scene, so a caller that sets up the menu needs no second call for
    // it.
    ServerWidgetUI::Register();
}

}  // namespace Harrowlane::Core::UI
