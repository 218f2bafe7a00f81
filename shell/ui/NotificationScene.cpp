/*
 * Builds the overlay's object tree in code and hands references to its parts to one NotificationUI
 * on the canvas root, which later shows, hides and fills them. Build creates the canvas and
 * component first, then the panels from back to front; Register gives Build to the scene manager
 * under the scene's name.
 */
#include "shell/ui/NotificationScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UI.h"
#include "shell/ui/NotificationUI.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kBarBack{0.1f, 0.1f, 0.1f, 0.8f};

// Offsets count from the parent's bottom centre. The button gets no caption here; NotificationUI
// writes one into its label each time a panel is shown.
Button& AddButton(const char* name, RectTransform& parent, glm::vec2 offset) {
    return PushButton(Placed(name, parent, {0.5f, 0.0f}, offset, {320.0f, 96.0f}));
}

// A full-screen modal panel, hidden: a backdrop that takes every tap beneath it and a window in the
// middle.
Modal HiddenModal(const char* name, RectTransform& canvas) {
    // The whole panel is switched off, not just the window, so the backdrop stops taking taps too.
    // Callers fill the window while it is inactive.
    Modal modal = ModalPanel(name, canvas, {1000.0f, 560.0f});
    modal.panel.GetGameObject().SetActive(false);
    return modal;
}

}  // namespace

void NotificationScene::Build(Scene) {
    GameObject::Create("EventSystem").AddComponent<EventSystem>();

    RectTransform& canvas = ScreenCanvas("Notification", SortingOrder);
    GameObject& root = canvas.GetGameObject();
    // OnEnable subscribes only to buttons whose references are set, so they must all be filled
    // before the component is enabled.
    auto& ui = root.AddComponent<NotificationUI>();

    // Back first: the fade lies under every panel, so the loading bar, the hint and an alert still show
    // (and the alert still takes its tap) over a covered screen.
    RectTransform& fade = Stretched("TransitionImage", canvas);
    // Later fades change only the alpha, so the black set here stays the fade's colour.
    ui.transitionImage = Picture(fade, {0.0f, 0.0f, 0.0f, 0.0f});

    RectTransform& loading = Placed("LoadingPanel", canvas, {0.5f, 0.0f}, {0.0f, 60.0f}, {1400.0f, 48.0f});
    Picture(Stretched("Background", loading), kBarBack);
    // Created between the background and the text, so the growing bar covers the first and never
    // the second.
    ui.loadingFill = FillBar(Stretched("Fill", loading), kButtonFace);
    ui.progressText = Label(Stretched("ProgressText", loading), 32.0f, TextAlignment::Center);
    ui.loadingPanel = loading.GetGameObject();

    RectTransform& version = Placed("VersionPanel", canvas, {1.0f, 0.0f}, {-24.0f, 12.0f}, {400.0f, 40.0f});
    ui.versionText = Label(Stretched("VersionText", version), 28.0f, TextAlignment::BottomRight);
    ui.versionPanel = version.GetGameObject();

    // The offset of 130 against the loading bar's 60 leaves room for both to show at once.
    RectTransform& hint = Placed("HintPanel", canvas, {0.5f, 0.0f}, {0.0f, 130.0f}, {1000.0f, 80.0f});
    Picture(Stretched("Background", hint), kBarBack);
    ui.hintText = Label(Stretched("HintText", hint), 40.0f, TextAlignment::Center);
    ui.hintPanel = hint.GetGameObject();

    RectTransform& spinner = Placed("SpinnerPanel", canvas, {1.0f, 0.0f}, {-40.0f, 80.0f}, {96.0f, 96.0f});
    RectTransform& spinnerGraphic = Stretched("Spinner", spinner);
    Picture(spinnerGraphic, Colors::White);
    // Update turns only this inner graphic; the outer panel keeps its place and is what gets
    // switched on and off.
    ui.spinnerT = spinnerGraphic;
    ui.spinnerPanel = spinner.GetGameObject();

    Modal decision = HiddenModal("DecisionPanel", canvas);
    ui.decisionText =
        Label(Placed("DecisionText", decision.window, {0.5f, 1.0f}, {0.0f, -60.0f}, {900.0f, 300.0f}), 40.0f,
              TextAlignment::Center);
    // Centres 400 apart and widths of 320 leave a gap of 80 between the two buttons.
    ui.decisionYesBtn = AddButton("YesButton", decision.window, {-200.0f, 48.0f});
    ui.decisionNoBtn = AddButton("NoButton", decision.window, {200.0f, 48.0f});
    ui.decisionPanel = decision.panel.GetGameObject();

    Modal alert = HiddenModal("AlertPanel", canvas);
    // A separate object, so ShowAlertPanel can hide an empty title without moving the body.
    ui.alertTitleTxt = Label(Placed("Title", alert.window, {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 72.0f}),
                             52.0f, TextAlignment::Top);
    ui.alertBodyTxt = Label(Placed("Body", alert.window, {0.5f, 1.0f}, {0.0f, -130.0f}, {900.0f, 260.0f}),
                            40.0f, TextAlignment::Center);
    ui.alertOkBtn = AddButton("OkButton", alert.window, {0.0f, 48.0f});
    ui.alertPanel = alert.panel.GetGameObject();

    // Everything starts hidden; each element shows when its caller asks.
    for (GameObject* panel : {&loading.GetGameObject(), &version.GetGameObject(), &hint.GetGameObject(),
                              &spinner.GetGameObject()})
        panel->SetActive(false);
}

void NotificationScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build);
}
