#pragma once
// The remote base scene "mainmenu": one screen-space canvas below the notification overlay, holding
// the MainMenuUI, its buttons and the server list (hidden at first). Remote: it loads only when the
// content catalog lists it as a scene.
//
// Layout, at a reference resolution of 1920 x 1080, back to front:
//   Menu             full screen, with a canvas group whose alpha the "OnEnter" tween raises from 0 to 1
//                    and the "OnExit" tween lowers to 0
//     Title          the game's name at the top
//     ServerText     the chosen server's line, with ServerButton beside it
//     PlayButton     the large button in the middle
//     SettingsButton, TermsButton, LogoutButton, ExitButton   a row along the bottom
//   ServerPanel      full-screen modal: backdrop, window, title, Container (the rows, top down),
//                    CloseButton
// Each button's object carries its field's name, so a tool or a test can find it by name. The rows are
// made from the ServerWidgetUI template, which Register also registers.
#include <string_view>

#include "platform/engine/Scene.h"

namespace Harrowlane::Core::UI {

struct MainMenuScene {
    static constexpr std::string_view Name = "mainmenu";
    // Below the notification overlay, which stays above every screen.
    static constexpr int SortingOrder = 100;
    // How long the entry and exit fades take; the exit fits inside the screen transition.
    static constexpr float FadeSeconds = 0.3f;

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a remote scene and the row template (again, if already registered).
    static void Register();
};

}  // namespace Harrowlane::Core::UI
