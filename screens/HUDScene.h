#pragma once
// The HUD's part of the "ingame" overlay: the panel of menu buttons, the toast container and its toast
// template, and the introduction popup, at 1920 x 1080:
//   HUDPanel          the menu buttons in a row along the top, between the quest tracker and the map
//                     button: SettingsButton, SeasonPassButton, InventoryButton, ShopButton, QuestButton,
//                     ExitToMenuButton (each 150 x 90); hidden until the HUD is shown
//   ItemContainer     bottom middle, outside the panel: toasts stack upwards, newest at the bottom
//   IntroductionPopup a modal welcome with CloseIntroductionBtn; built hidden
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/ui/RectTransform.h"

class HUDUI;

struct HUDScene {
    static constexpr std::string_view ItemNotificationTemplate = "UI/HUD/ItemNotification";
    static constexpr glm::vec2 MenuButtonSize{150.0f, 90.0f};
    static constexpr float MenuButtonGap = 14.0f;
    static constexpr float MenuRowLeft = 640.0f;  // right of the quest tracker
    static constexpr glm::vec2 ToastSize{520.0f, 84.0f};

    // Adds the panel, the toast container and the popup to the HUD's canvas and wires them into hud.
    static void Build(Platform::UI::RectTransform& canvas, HUDUI& hud);
    static void RegisterTemplates();
};
