#pragma once
// The built-in scene "download": one canvas below the notification overlay carrying the DownloadUI, set
// to download the content labels "default" and then "desktop".
//
// Layout, at 1920 x 1080, back to front:
//   Background          full screen, dark
//   Content             full screen, faded by its "OnEnter" and "OnExit" tweens
//     Title             "Preparing the game" above the bar
//     ProgressBar       a bar in the lower third (background, horizontal fill)
//     ProgressLabel     the bytes, left under the bar
//     PercentageLabel   the percentage, right under the bar
#include <string_view>

#include "platform/engine/Scene.h"

namespace Harrowlane::Core::UI {

struct DownloadScene {
    static constexpr std::string_view Name = "download";
    static constexpr std::string_view DefaultLabel = "default";
    static constexpr std::string_view PlatformLabel = "desktop";
    static constexpr int SortingOrder = 0;
    static constexpr float FadeSeconds = 0.5f;

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a built-in scene (again, if already registered).
    static void Register();
};

}  // namespace Harrowlane::Core::UI
