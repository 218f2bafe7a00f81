#pragma once
// The built-in boot scene "splash": the persistent backend object (made here, the first scene, so that
// Server::Setup finds it) and one canvas below the notification overlay carrying the SplashUI, with a
// backdrop and the title, whose content fades in on the first frame and out before "login2".
//
// Layout, at 1920 x 1080, back to front:
//   Background   full screen, dark
//   Content      full screen, faded by its "OnEnter" and "OnExit" tweens
//     Title      the game's name in the middle
//     Status     a line under it ("Loading...")
#include <string_view>

#include "platform/engine/Scene.h"

namespace Harrowlane::Core::UI {

struct SplashScene {
    static constexpr std::string_view Name = "splash";
    static constexpr int SortingOrder = 0;
    static constexpr float FadeSeconds = 0.5f;

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a built-in scene (again, if already registered).
    static void Register();
};

}  // namespace Harrowlane::Core::UI
