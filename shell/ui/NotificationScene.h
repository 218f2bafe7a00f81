#pragma once
// The built-in overlay scene "Notification": one screen-space overlay canvas above every other canvas,
// holding the NotificationUI and its six panels, all hidden at first. Loaded additively at boot and kept
// until the application quits, so it also carries the game's one EventSystem.
//
// Layout, at a reference resolution of 1920 x 1080 (matched half by width, half by height), back to
// front, so that later panels lie above earlier ones:
//   TransitionImage   full screen, black; takes taps only while it covers some of the screen
//   LoadingPanel      a bar along the bottom (background, horizontal fill, progress text)
//   VersionPanel      the version label in the bottom-right corner
//   HintPanel         a one-line text above the loading bar; never a tap target
//   SpinnerPanel      a turning graphic in the bottom-right corner, above the version label
//   DecisionPanel     full-screen backdrop, window, message, Yes and No buttons
//   AlertPanel        full-screen backdrop, window, title line, message, Ok button
// The alert and the decision are modal: their backdrops take every tap that misses their buttons. The
// hint, the spinner, the loading bar and the version label only show, so taps pass through them.
#include <string_view>

#include "platform/engine/Scene.h"

struct NotificationScene {
    static constexpr std::string_view Name = "Notification";
    // Above every canvas of the game's screens, which stay below this order.
    static constexpr int SortingOrder = 30000;

    // Creates the overlay's objects in the scene being built.
    static void Build(Platform::Scene scene);
    // Registers Build under Name as a built-in scene (again, if already registered).
    static void Register();
};
