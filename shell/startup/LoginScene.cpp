/*
 * Builds the login screen in code: one canvas with five centred windows, for login, login code,
 * registration, player and code setup, plus two corner buttons. Small helpers place fields and
 * buttons on a shared row grid, and Build stores each widget in the LoginUI component on the root.
 * Build only lays the screen out; it attaches no click handlers and switches no window off,
 * although all five overlap in the middle. Register makes the builder known under the scene's
 * name.
 */
#include "shell/startup/LoginScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UI.h"
#include "shell/startup/LoginUI.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {
namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace ScreenBuild;

constexpr Color kBackground{0.05f, 0.06f, 0.1f, 1.0f};
constexpr Color kField{0.2f, 0.2f, 0.26f, 1.0f};
constexpr Color kPlaceholder{1.0f, 1.0f, 1.0f, 0.4f};

constexpr glm::vec2 kFieldSize{720.0f, 88.0f};
constexpr glm::vec2 kButtonSize{360.0f, 96.0f};
// Must stay larger than the widget heights: an 88-high field leaves a gap of 32 to the next row, a
// 96-high button one of 24.
constexpr float kRow = 120.0f;  // from one field's top to the next one's

// Widgets of a window stand in one column from its top: row 0 first.
glm::vec2 Row(int row) {
    // Offsets run downward from the window's top edge, hence the minus signs: row 0 is at -60, row
    // 2 at -60 - 240 = -300.
    return {0.0f, -60.0f - kRow * static_cast<float>(row)};
}

Button& AddButton(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset,
                  const char* caption) {
    return PushButton(Placed(name, parent, anchor, offset, kButtonSize), caption);
}

InputField& AddField(const char* name, RectTransform& window, int row, const char* hint,
                     InputField::ContentType type) {
    RectTransform& rt = Placed(name, window, {0.5f, 1.0f}, Row(row), kFieldSize);
    InputField& field = rt.GetGameObject().AddComponent<InputField>();
    field.targetGraphic = TapTarget(rt, kField);
    field.contentType = type;
    // Hint and typed text fill the same rectangle with the same size and alignment, so the input
    // appears exactly where the hint stood. The hint differs by its lower opacity.
    Text& placeholder = Label(Stretched("Placeholder", rt), 36.0f, TextAlignment::Left, hint);
    placeholder.color = kPlaceholder;
    field.placeholder = placeholder;
    field.textComponent = Label(Stretched("Text", rt), 36.0f, TextAlignment::Left);
    field.characterLimit = 254;  // the longest e-mail address there is
    return field;
}

// A window of `rows` rows in the middle of the canvas.
RectTransform& Panel(const char* name, RectTransform& canvas, int rows) {
    // The extra 120 covers the 60 above row 0 and leaves room under the last row. Three rows give
    // a height of 480, with the last row at -300. A row added to a window needs its count raised
    // here too.
    const float height = 120.0f + kRow * static_cast<float>(rows);
    return Window(name, canvas, {900.0f, height});
}

}  // namespace

void LoginScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("Login", SortingOrder);
    GameObject& root = canvas.GetGameObject();
    Picture(Stretched("Background", canvas), kBackground);

    // Components wake once the build is over, so the screen sees every reference set below.
    auto& ui = root.AddComponent<LoginUI>();
    // Set on the canvas, so the background fades together with the windows.
    FadeTweens(canvas, FadeDuration);

    using Type = InputField::ContentType;
    RectTransform& login = Panel("LoginPanel", canvas, 3);
    ui.LoginPanel = login.GetGameObject();
    ui.LoginEmailInput = AddField("LoginEmailInput", login, 0, "E-mail", Type::EmailAddress);
    ui.LoginPasswordInput = AddField("LoginPasswordInput", login, 1, "Password", Type::Password);
    // Two buttons share row 2: each is 360 wide and shifted by 200 from the middle, which leaves
    // 40 between them and keeps both inside the 900-wide window.
    ui.LoginButton =
        AddButton("LoginButton", login, {0.5f, 1.0f}, Row(2) + glm::vec2(-200.0f, 0.0f), "Login");
    ui.ShowRegisterButton =
        AddButton("ShowRegisterButton", login, {0.5f, 1.0f}, Row(2) + glm::vec2(200.0f, 0.0f), "Register");

    RectTransform& tfa = Panel("TfaLoginPanel", canvas, 2);
    ui.TfaLoginPanel = tfa.GetGameObject();
    ui.TfaCodeInput = AddField("TfaCodeInput", tfa, 0, "Code", Type::Pin);
    ui.LoginTfaButton = AddButton("LoginTfaButton", tfa, {0.5f, 1.0f}, Row(1), "Login");

    RectTransform& reg = Panel("RegisterPanel", canvas, 4);
    ui.RegisterPanel = reg.GetGameObject();
    ui.UsernameInput = AddField("UsernameInput", reg, 0, "User name", Type::Standard);
    ui.EmailInput = AddField("EmailInput", reg, 1, "E-mail", Type::EmailAddress);
    ui.PasswordInput = AddField("PasswordInput", reg, 2, "Password", Type::Password);
    ui.RegisterButton = AddButton("RegisterButton", reg, {0.5f, 1.0f}, Row(3), "Register");

    RectTransform& player = Panel("PlayerPanel", canvas, 4);
    ui.PlayerPanel = player.GetGameObject();
    ui.PlayerInfo =
        Label(Placed("PlayerInfo", player, {0.5f, 1.0f}, Row(0), kFieldSize), 36.0f, TextAlignment::Center);
    ui.PlayerNameInput = AddField("PlayerNameInput", player, 1, "Name", Type::Standard);
    ui.SaveNameButton = AddButton("SaveNameButton", player, {0.5f, 1.0f}, Row(2), "Save");
    ui.AddTfaButton = AddButton("AddTfaButton", player, {0.5f, 1.0f}, Row(3), "Add 2FA");

    RectTransform& setup = Panel("TfaSetupPanel", canvas, 5);
    ui.TfaSetupPanel = setup.GetGameObject();
    // At 240 high the picture takes up two row steps from row 0, down to where row 2 begins. The
    // code field therefore goes to row 3, and the window counts five rows for three widgets.
    ui.QrImage = Picture(Placed("QrImage", setup, {0.5f, 1.0f}, Row(0), {240.0f, 240.0f}), Colors::White);
    ui.TfaCodeSetupInput = AddField("TfaCodeSetupInput", setup, 3, "Code", Type::IntegerNumber);
    ui.ConfirmTfaButton = AddButton("ConfirmTfaButton", setup, {0.5f, 1.0f}, Row(4), "Confirm");

    // These two hang on the canvas rather than on a window, 40 in from the top corners, so they do
    // not depend on which window is showing.
    ui.SettingsButton = AddButton("SettingsButton", canvas, {0.0f, 1.0f}, {40.0f, -40.0f}, "Settings");
    ui.QuitButton = AddButton("QuitButton", canvas, {1.0f, 1.0f}, {-40.0f, -40.0f}, "Quit");
}

void LoginScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build);
}

}  // namespace Harrowlane::Core::UI
