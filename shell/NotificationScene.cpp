/*
 * Builds the overlay canvas for the fade, loading bar, version, hint, spinner and the two modal
 * panels, and stores references to them in NotificationUI. Creation order is stacking order, with
 * the fade at the back and the alert in front. The panels are inactive when Build returns:
 * ModalPanel switches off the ones it makes, and the loop at the end does the rest. The fade image
 * stays active but fully transparent.
 */
#include "shell/NotificationScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UI.h"
#include "shell/NotificationUI.h"

namespace {

using namespace Platform;
using namespace Platform::UI;

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kWindow{0.12f, 0.12f, 0.16f, 0.95f};
constexpr Color kButton{0.22f, 0.45f, 0.85f, 1.0f};
constexpr Color kBarBack{0.1f, 0.1f, 0.1f, 0.8f};

RectTransform& Stretched(const char* name, RectTransform& parent) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.Stretch();
    return rt;
}

// A rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `offset`.
RectTransform& Placed(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    // Both anchors on one point make `size` the real size, and the shared pivot makes the offset a
    // distance from that edge or corner: anchor {1, 0} with offset {-24, 12} keeps the rectangle
    // 24 units from the right edge and 12 from the bottom.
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

// Labels never take taps: a tap on a button's caption belongs to the button below it.
Text& AddLabel(RectTransform& rt, float size, TextAlignment alignment) {
    Text& text = rt.GetGameObject().AddComponent<Text>();
    text.fontSize = size;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

// Places a button of fixed size at the bottom centre of its parent. The x offset moves its centre,
// the y offset is the space below its lower edge. The caption's wording is not set here.
Button& AddButton(const char* name, RectTransform& parent, glm::vec2 offset) {
    RectTransform& rt = Placed(name, parent, {0.5f, 0.0f}, offset, {320.0f, 96.0f});
    Image& face = AddImage(rt, kButton, true);
    Button& button = rt.GetGameObject().AddComponent<Button>();
    button.targetGraphic = face;
    AddLabel(Stretched("Label", rt), 40.0f, TextAlignment::Center);
    return button;
}

// A full-screen modal panel: a backdrop that takes every tap beneath it and a window in the middle.
RectTransform& ModalPanel(const char* name, RectTransform& canvas, RectTransform*& window) {
    RectTransform& panel = Stretched(name, canvas);
    AddImage(Stretched("Backdrop", panel), kBackdrop, true);
    // Created after the backdrop, so it lies in front and its own content can be tapped. The out
    // parameter hands the window to the caller, who fills it, while the return value is the whole
    // panel to show or hide.
    window = &Placed("Window", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 560.0f});
    AddImage(*window, kWindow, true);
    // Hides the whole subtree, including what the caller adds to the window later.
    panel.GetGameObject().SetActive(false);
    return panel;
}

}  // namespace

void NotificationScene::Build(Scene) {
    // Turns pointer input into taps on UI elements. It stands outside the canvas, and the main
    // menu's Build creates none of its own.
    GameObject::Create("EventSystem").AddComponent<EventSystem>();

    RectTransform& canvas = RectTransform::Create("Notification");
    GameObject& root = canvas.GetGameObject();
    Canvas& c = root.AddComponent<Canvas>();
    c.SetRenderMode(RenderMode::ScreenSpaceOverlay);
    c.SetSortingOrder(SortingOrder);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({ReferenceWidth, ReferenceHeight});
    scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    scaler.SetMatchWidthOrHeight(0.5f);
    // Added before its widgets exist; the fields are filled in as the tree grows, so each
    // assignment below has to happen before Build returns.
    auto& ui = root.AddComponent<NotificationUI>();

    // Back first: the fade lies under every panel, so the loading bar, the hint and an alert still show
    // (and the alert still takes its tap) over a covered screen.
    RectTransform& fade = Stretched("TransitionImage", canvas);
    // Fully transparent and no tap target, so it neither shows nor blocks anything until it is
    // changed.
    ui.transitionImage = AddImage(fade, {0.0f, 0.0f, 0.0f, 0.0f}, false);

    RectTransform& loading = Placed("LoadingPanel", canvas, {0.5f, 0.0f}, {0.0f, 60.0f}, {1400.0f, 48.0f});
    AddImage(Stretched("Background", loading), kBarBack, false);
    Image& fill = AddImage(Stretched("Fill", loading), kButton, false);
    // A filled image draws a fraction of its rectangle without resizing it: at 1400 units wide, an
    // amount of 0.25 shows 350 units. It starts empty.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = 0;
    fill.SetFillAmount(0.0f);
    ui.loadingFill = fill;
    ui.progressText = AddLabel(Stretched("ProgressText", loading), 32.0f, TextAlignment::Center);
    // The reference is to the parent object, so one switch covers background, fill and text
    // together.
    ui.loadingPanel = loading.GetGameObject();

    RectTransform& version = Placed("VersionPanel", canvas, {1.0f, 0.0f}, {-24.0f, 12.0f}, {400.0f, 40.0f});
    ui.versionText = AddLabel(Stretched("VersionText", version), 28.0f, TextAlignment::BottomRight);
    ui.versionPanel = version.GetGameObject();

    // Sits above the loading bar, which ends at 60 + 48 = 108, so both can show at once.
    RectTransform& hint = Placed("HintPanel", canvas, {0.5f, 0.0f}, {0.0f, 130.0f}, {1000.0f, 80.0f});
    AddImage(Stretched("Background", hint), kBarBack, false);
    ui.hintText = AddLabel(Stretched("HintText", hint), 40.0f, TextAlignment::Center);
    ui.hintPanel = hint.GetGameObject();

    RectTransform& spinner = Placed("SpinnerPanel", canvas, {1.0f, 0.0f}, {-40.0f, 80.0f}, {96.0f, 96.0f});
    // The graphic is a child of its own so that its transform can be changed without touching the
    // panel, which is what gets shown and hidden.
    RectTransform& spinnerGraphic = Stretched("Spinner", spinner);
    AddImage(spinnerGraphic, Colors::White, false);
    ui.spinnerT = spinnerGraphic;
    ui.spinnerPanel = spinner.GetGameObject();

    // Shared by both modal panels: the second ModalPanel call overwrites it, so the decision's
    // content must be added before the alert is made.
    RectTransform* window = nullptr;
    RectTransform& decision = ModalPanel("DecisionPanel", canvas, window);
    ui.decisionText =
        AddLabel(Placed("DecisionText", *window, {0.5f, 1.0f}, {0.0f, -60.0f}, {900.0f, 300.0f}), 40.0f,
                 TextAlignment::Center);
    // The buttons span x from -360 to -40 and from 40 to 360, leaving 80 units between Yes and No.
    ui.decisionYesBtn = AddButton("YesButton", *window, {-200.0f, 48.0f});
    ui.decisionNoBtn = AddButton("NoButton", *window, {200.0f, 48.0f});
    ui.decisionPanel = decision.GetGameObject();

    RectTransform& alert = ModalPanel("AlertPanel", canvas, window);
    ui.alertTitleTxt = AddLabel(Placed("Title", *window, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 72.0f}),
                                52.0f, TextAlignment::Top);
    // Ends 130 + 260 = 390 units below the window's top; the button begins at 560 - 48 - 96 = 416.
    ui.alertBodyTxt = AddLabel(Placed("Body", *window, {0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 260.0f}),
                               40.0f, TextAlignment::Center);
    ui.alertOkBtn = AddButton("OkButton", *window, {0.0f, 48.0f});
    ui.alertPanel = alert.GetGameObject();

    // Everything starts hidden; each element shows when its caller asks.
    for (GameObject* panel : {&loading.GetGameObject(), &version.GetGameObject(), &hint.GetGameObject(),
                              &spinner.GetGameObject()})
        panel->SetActive(false);
}

void NotificationScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build);
}
