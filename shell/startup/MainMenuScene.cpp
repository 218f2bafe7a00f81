#include "shell/startup/MainMenuScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UI.h"
#include "shell/startup/MainMenuUI.h"
#include "shell/startup/ServerPanelUI.h"
#include "shell/startup/ServerWidgetUI.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace ScreenBuild;

constexpr Color kScreen{0.05f, 0.07f, 0.1f, 1.0f};

Button& AddButton(const char* name, const char* caption, RectTransform& parent, glm::vec2 anchor,
                  glm::vec2 offset, glm::vec2 size) {
    return PushButton(Placed(name, parent, anchor, offset, size), caption);
}

ServerPanelUI& BuildServerPanel(RectTransform& canvas) {
    auto [panel, window] = ModalPanel("ServerPanel", canvas, {1300.0f, 860.0f});
    Label(Placed("Title", window, {0.5f, 1.0f}, {0.0f, -30.0f}, {1200.0f, 72.0f}), 52.0f, TextAlignment::Top,
          "Servers");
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
    RectTransform& canvas = ScreenCanvas("MainMenu", SortingOrder);
    GameObject& root = canvas.GetGameObject();

    RectTransform& menu = Stretched("Menu", canvas);
    Picture(menu, kScreen);
    FadeTweens(menu, FadeSeconds);

    Label(Placed("Title", menu, {0.5f, 1.0f}, {0.0f, -120.0f}, {1400.0f, 160.0f}), 120.0f,
          TextAlignment::Center, "Harrowlane");
    Text& serverText = Label(Placed("ServerText", menu, {0.5f, 0.5f}, {-120.0f, 160.0f}, {900.0f, 72.0f}),
                             44.0f, TextAlignment::Center);
    Button& server =
        AddButton("ServerButton", "Servers", menu, {0.5f, 0.5f}, {460.0f, 160.0f}, {260.0f, 80.0f});
    Button& play = AddButton("PlayButton", "Play", menu, {0.5f, 0.5f}, {0.0f, -20.0f}, {520.0f, 160.0f});
    const glm::vec2 small{300.0f, 96.0f};
    Button& settings = AddButton("SettingsButton", "Settings", menu, {0.5f, 0.0f}, {-540.0f, 60.0f}, small);
    Button& terms = AddButton("TermsButton", "Terms", menu, {0.5f, 0.0f}, {-180.0f, 60.0f}, small);
    Button& logout = AddButton("LogoutButton", "Logout", menu, {0.5f, 0.0f}, {180.0f, 60.0f}, small);
    Button& exit = AddButton("ExitButton", "Exit", menu, {0.5f, 0.0f}, {540.0f, 60.0f}, small);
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
    ServerWidgetUI::Register();
}

}  // namespace Harrowlane::Core::UI
