#pragma once
// The built-in scene "login2": one screen-space canvas with the LoginUI and its panels, below the
// notification overlay.
//
// Layout, at a reference resolution of 1920 x 1080, every panel a window in the middle of the screen and
// hidden until the screen shows it:
//   LoginPanel      LoginEmailInput, LoginPasswordInput (masked), LoginButton, ShowRegisterButton
//   TfaLoginPanel   TfaCodeInput (digits, masked), LoginTfaButton
//   RegisterPanel   UsernameInput, EmailInput, PasswordInput (masked), RegisterButton
//   PlayerPanel     PlayerInfo, PlayerNameInput, SaveNameButton, AddTfaButton
//   TfaSetupPanel   QrImage (at the picture's own size), TfaCodeSetupInput, ConfirmTfaButton
//   SettingsButton and QuitButton in the top corners, always shown.
// Fields of a panel stand one below the other, so Tab walks down them. The screen fades in ("OnEnter")
// and out ("OnExit") through a canvas group on the canvas.
#include <string_view>

#include "platform/engine/Scene.h"

namespace Harrowlane::Core::UI {

struct LoginScene {
    static constexpr std::string_view Name = "login2";
    static constexpr int SortingOrder = 100;
    static constexpr float FadeDuration = 0.3f;

    // Creates the screen's objects in the scene being built.
    static void Build(Platform::Scene scene);
    // Registers Build under Name as a built-in scene (again, if already registered).
    static void Register();
};

}  // namespace Harrowlane::Core::UI
