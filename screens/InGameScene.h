#pragma once
// The remote overlay scene "ingame", the world UI above the room: one screen-space canvas carrying the
// HUD (HUDUI), the interaction list (InteractionUI), the quest tracker (QuestUI) and the dialogue box
// (DialogueUI). Remote: it loads only when the content catalog lists it as a scene. The HUD's menu
// buttons, toasts and popups and the challenge prompts come with their own screens.
//
// Layout, at a reference resolution of 1920 x 1080, back to front:
//   QuestTracker     top left: the tracker's rows, stacked down from its top (QuestTrackerRow template)
//   InteractionList  right of the middle: one button per thing in range (InteractionButton template),
//                    hidden until the interaction manager shows it
//   Joystick         bottom corner of the player's side: a 378 x 378 ring (Background) with its Knob
//   SprintButton     the other bottom corner, 109 units up: held, the avatar sprints
//   TreasureHunt     MapButton (top right, shown while the treasure-hunt quest runs) and MapPanel (a
//                    modal map with its DigSpot0..2 and MapClose), both hidden at first
//   DialogueBox      the dialogue box (screens/DialogueBox.h), hidden until a dialogue opens
//   NewQuestPanel, QuestCompletePanel   the tracker's modal popups (screens/QuestPopups.h), hidden
// The joystick's pivot is its bottom-left corner and the sprint button's its bottom-right one, so the
// HUD's two placements mirror each other: left-handed, the ring spans x 62..440 and the sprint button
// 1620..1806; right-handed, the ring 1480..1858 and the button 114..300.
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/Scene.h"
#include "shell/data/SceneData.h"

struct InGameScene {
    static constexpr std::string_view Name = Harrowlane::Core::Data::SceneData::INGAMEUI;
    // Above the room's world, below the menu screens and the notification overlay.
    static constexpr int SortingOrder = 10;
    static constexpr glm::vec2 JoystickSize{378.0f, 378.0f};
    static constexpr glm::vec2 SprintSize{186.0f, 186.0f};
    static constexpr int DiggingSpots = 3;
    // The row and button templates' addresses.
    static constexpr std::string_view QuestRowTemplate = "UI/HUD/QuestTrackerRow";
    static constexpr std::string_view InteractionButtonTemplate = "UI/HUD/InteractionButton";

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a remote scene, and the templates (again, if already registered).
    static void Register();
};
