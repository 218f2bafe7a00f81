#include "shell/LoginScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/UI.h"
#include "shell/LoginUI.h"

namespace Harrowlane::Core::UI {
namespace {

using namespace Platform;
using namespace Platform::UI;

constexpr Color kBackground{0.05f, 0.06f, 0.1f, 1.0f};
constexpr Color kWindow{0.12f, 0.12f, 0.16f, 0.95f};
constexpr Color kField{0.2f, 0.2f, 0.26f, 1.0f};
constexpr Color kButton{0.22f, 0.45f, 0.85f, 1.0f};
constexpr Color kPlaceholder{1.0f, 1.0f, 1.0f, 0.4f};

constexpr glm::vec2 kFieldSize{720.0f, 88.0f};
constexpr glm::vec2 kButtonSize{360.0f, 96.0f};
// Leaves a gap of 32 under a field of height 88 and of 24 under a button of height 96. A taller
// field or button needs a larger step.
constexpr float kRow = 120.0f;  // from one field's top to the next one's

RectTransform& Stretched(const char* name, RectTransform& parent) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.Stretch();
    return rt;
}

// A rectangle of `size` whose pivot sits at `anchor` of the parent, moved by `offset`.
RectTransform& Placed(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset,
                      glm::vec2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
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

// Labels never take taps: a tap on a caption belongs to the widget below it.
Text& AddLabel(RectTransform& rt, float size, TextAlignment alignment, Color color = Colors::White) {
    Text& text = rt.GetGameObject().AddComponent<Text>();
    text.fontSize = size;
    text.alignment = alignment;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

// Widgets of a window stand in one column from its top: row 0 first.
glm::vec2 Row(int row) {
    // Measured from the top centre of the window, with negative values going down: row 0 is at -60
    // and row 2 at -300.
    return {0.0f, -60.0f - kRow * static_cast<float>(row)};
}

Button& AddButton(const char* name, RectTransform& parent, glm::vec2 anchor, glm::vec2 offset,
                  const char* caption) {
    RectTransform& rt = Placed(name, parent, anchor, offset, kButtonSize);
    Button& button = rt.GetGameObject().AddComponent<Button>();
    button.targetGraphic = AddImage(rt, kButton, true);
    AddLabel(Stretched("Label", rt), 40.0f, TextAlignment::Center).SetText(caption);
    return button;
}

InputField& AddField(const char* name, RectTransform& window, int row, const char* hint,
                     InputField::ContentType type) {
    RectTransform& rt = Placed(name, window, {0.5f, 1.0f}, Row(row), kFieldSize);
    InputField& field = rt.GetGameObject().AddComponent<InputField>();
    field.targetGraphic = AddImage(rt, kField, true);
    field.contentType = type;
    Text& placeholder = AddLabel(Stretched("Placeholder", rt), 36.0f, TextAlignment::Left, kPlaceholder);
    placeholder.SetText(hint);
    field.placeholder = placeholder;
    field.textComponent = AddLabel(Stretched("Text", rt), 36.0f, TextAlignment::Left);
    field.characterLimit = 254;  // the longest e-mail address there is
    return field;
}

// A hidden window of `rows` rows in the middle of the canvas.
RectTransform& Panel(const char* name, RectTransform& canvas, int rows) {
    const float height = 120.0f + kRow * static_cast<float>(rows);
    RectTransform& panel = Placed(name, canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, height});
    AddImage(panel, kWindow, true);
    return panel;
}

TweenComponent& AddFade(GameObject& go, CanvasGroup& group, const char* id, float from, float to) {
    TweenComponent& tween = go.AddComponent<TweenComponent>();
    tween.id = id;
    tween.target = TweenTarget::Of(
        TweenTarget::Kind::Alpha, group, [&group] { return glm::vec4(group.alpha); },
        [&group](glm::vec4 v) { group.alpha = v.x; });
    tween.startValue = glm::vec4(from);
    tween.endValue = glm::vec4(to);
    tween.duration = LoginScene::FadeDuration;
    return tween;
}

}  // namespace

void LoginScene::Build(Scene) {
    RectTransform& canvas = RectTransform::Create("Login");
    GameObject& root = canvas.GetGameObject();
    Canvas& c = root.AddComponent<Canvas>();
    c.SetRenderMode(RenderMode::ScreenSpaceOverlay);
    c.SetSortingOrder(SortingOrder);
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({ReferenceWidth, ReferenceHeight});
    scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    scaler.SetMatchWidthOrHeight(0.5f);
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    AddImage(Stretched("Background", canvas), kBackground, false);

    // Components wake once the build is over, so the screen sees every reference set below.
    auto& ui = root.AddComponent<LoginUI>();
    AddFade(root, group, "OnEnter", 0.0f, 1.0f);
    AddFade(root, group, "OnExit", 1.0f, 0.0f);

    using Type = InputField::ContentType;
    RectTransform& login = Panel("LoginPanel", canvas, 3);
    ui.LoginPanel = login.GetGameObject();
    ui.LoginEmailInput = AddField("LoginEmailInput", login, 0, "E-mail", Type::EmailAddress);
    ui.LoginPasswordInput = AddField("LoginPasswordInput", login, 1, "Password", Type::Password);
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
    ui.PlayerInfo = AddLabel(Placed("PlayerInfo", player, {0.5f, 1.0f}, Row(0), kFieldSize), 36.0f,
                             TextAlignment::Center);
    ui.PlayerNameInput = AddField("PlayerNameInput", player, 1, "Name", Type::Standard);
    ui.SaveNameButton = AddButton("SaveNameButton", player, {0.5f, 1.0f}, Row(2), "Save");
    ui.AddTfaButton = AddButton("AddTfaButton", player, {0.5f, 1.0f}, Row(3), "Add 2FA");

    RectTransform& setup = Panel("TfaSetupPanel", canvas, 5);
    ui.TfaSetupPanel = setup.GetGameObject();
    ui.QrImage =
        AddImage(Placed("QrImage", setup, {0.5f, 1.0f}, Row(0), {240.0f, 240.0f}), Colors::White, false);
    ui.TfaCodeSetupInput = AddField("TfaCodeSetupInput", setup, 3, "Code", Type::IntegerNumber);
    ui.ConfirmTfaButton = AddButton("ConfirmTfaButton", setup, {0.5f, 1.0f}, Row(4), "Confirm");

    ui.SettingsButton = AddButton("SettingsButton", canvas, {0.0f, 1.0f}, {40.0f, -40.0f}, "Settings");
    ui.QuitButton = AddButton("QuitButton", canvas, {1.0f, 1.0f}, {-40.0f, -40.0f}, "Quit");
}

void LoginScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build);
}

}  // namespace Harrowlane::Core::UI
