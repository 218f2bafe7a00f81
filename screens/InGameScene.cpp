/*
 * Builds the overlay's canvas in code and registers that builder, along with two small template
 * builders, under the addresses they are loaded by. Build lays the widgets out back to front,
 * since later siblings draw over earlier ones. Its helpers return references to what they made,
 * and Build hands these to the controllers it adds to the canvas. The sprint button and the HUD
 * share one joystick object. Quest rows and interaction buttons are not made up front: their
 * controllers get only a container and a template address.
 */
#include "screens/InGameScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/ui/UI.h"
#include "screens/HUDUI.h"
#include "screens/InteractionUI.h"
#include "screens/QuestUI.h"
#include "screens/SprintButton.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/ui/ScreenBuild.h"
#include "world/control/MobileInputController.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kRowFace{0.08f, 0.1f, 0.14f, 0.75f};
constexpr Color kRing{1.0f, 1.0f, 1.0f, 0.22f};
constexpr Color kKnob{1.0f, 1.0f, 1.0f, 0.6f};
constexpr Color kMap{0.78f, 0.68f, 0.48f, 1.0f};
constexpr Color kSpot{0.7f, 0.15f, 0.1f, 1.0f};

// Children line up from the container's top edge, so a list grows downwards and its first entry
// keeps its place as more arrive.
VerticalLayoutGroup& Stack(RectTransform& rt, float spacing) {
    auto& stack = rt.GetGameObject().AddComponent<VerticalLayoutGroup>();
    stack.spacing = spacing;
    stack.childAlignment = TextAlignment::Top;
    return stack;
}

// The row is as wide as the tracker that stacks it. The title starts 24 units in and is 512 wide,
// so it ends at 536 of 560 and leaves the same margin on the right.
void BuildQuestRow(GameObject& root) {
    root.SetName("QuestTrackerRow");
    RectTransform& row = RectTransform::Of(root);
    row.SetSizeDelta({560.0f, 76.0f});
    Picture(row, kRowFace);
    // The tracker writes the title into its first child's label.
    Label(Placed("Title", row, {0.0f, 0.5f}, {24.0f, 0.0f}, {512.0f, 64.0f}), 34.0f, TextAlignment::Left);
}

// The label gets no text here: InteractionUI fills in the first text it finds in each instance and
// subscribes to the first button, so the template must provide both.
void BuildInteractionButton(GameObject& root) {
    root.SetName("InteractionButton");
    RectTransform& button = RectTransform::Of(root);
    button.SetSizeDelta({560.0f, 96.0f});
    PushButton(button);
}

// Starts at the left-handed placement, which is also the side HUDUI assumes before it first places
// the joystick.
MobileInputController& BuildJoystick(RectTransform& canvas) {
    RectTransform& stick = Placed("Joystick", canvas, {0.0f, 0.0f}, HUDUI::LeftHanded.joystickPosition,
                                  InGameScene::JoystickSize);
    // The ring takes the finger; its centre (its pivot) is where the knob rests.
    RectTransform& ring = Stretched("Background", stick);
    TapTarget(ring, kRing);
    // As a child of the ring, the knob moves along when the HUD changes sides. At rest, 150 units
    // inside a ring of 378 leave 114 free on each side.
    RectTransform& knob = Placed("Knob", ring, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    Picture(knob, kKnob);
    auto& joystick = stick.GetGameObject().AddComponent<MobileInputController>();
    joystick.Background = ring;
    joystick.Knob = knob;
    return joystick;
}

// Needs the finished joystick, so it runs after BuildJoystick; the button's component then refers
// to the same controller that the HUD binds to the avatar.
RectTransform& BuildSprintButton(RectTransform& canvas, MobileInputController& joystick) {
    RectTransform& sprint = Placed("SprintButton", canvas, {1.0f, 0.0f}, HUDUI::LeftHanded.sprintPosition,
                                   InGameScene::SprintSize);
    TapTarget(sprint, kButtonFace);
    Label(Stretched("Label", sprint), 36.0f, TextAlignment::Center, "Sprint");
    sprint.GetGameObject().AddComponent<SprintButton>().joystick = joystick;
    return sprint;
}

// The quest component sits on an area that stays active, while the map button and the panel below
// it start inactive. It holds references to both, so it can switch them on later.
TreasureHuntQuest& BuildTreasureHunt(RectTransform& canvas) {
    RectTransform& area = Stretched("TreasureHunt", canvas);
    auto& hunt = area.GetGameObject().AddComponent<TreasureHuntQuest>();
    RectTransform& button = Placed("MapButton", area, {1.0f, 1.0f}, {-40.0f, -40.0f}, {220.0f, 110.0f});
    PushButton(button, "Map");
    button.GetGameObject().SetActive(false);
    hunt.mapButton = &button.GetGameObject();

    auto [panel, window] = ModalPanel("MapPanel", area, {1200.0f, 820.0f});
    Label(Placed("Title", window, {0.5f, 1.0f}, {0.0f, -24.0f}, {1100.0f, 64.0f}), 48.0f, TextAlignment::Top,
          "Treasure map");
    RectTransform& map = Placed("Map", window, {0.5f, 0.5f}, {0.0f, 10.0f}, {1080.0f, 560.0f});
    Picture(map, kMap);
    // Offsets from the map's centre. The array takes its size from DiggingSpots, so raising that
    // constant calls for more pairs here, and lowering it below three stops the code compiling.
    const glm::vec2 spots[InGameScene::DiggingSpots] = {
        {-330.0f, 120.0f}, {60.0f, -150.0f}, {350.0f, 170.0f}};
    for (int i = 0; i < InGameScene::DiggingSpots; ++i) {
        // The number in the name is also the spot's index in diggingLocations, so the order
        // matters. The map reaches 540 by 280 units from its centre; the outermost spot, at (350,
        // 170) with a half size of 28, reaches 378 by 198 and stays inside.
        RectTransform& spot =
            Placed("DigSpot" + std::to_string(i), map, {0.5f, 0.5f}, spots[i], {56.0f, 56.0f});
        Picture(spot, kSpot);
        hunt.diggingLocations.emplace_back(&spot.GetGameObject());
    }
    RectTransform& close = Placed("MapClose", window, {0.5f, 0.0f}, {0.0f, 30.0f}, {320.0f, 96.0f});
    hunt.MapClose = PushButton(close, "Close");
    panel.GetGameObject().SetActive(false);
    hunt.mapPanel = &panel.GetGameObject();
    return hunt;
}

// The HUD's menu buttons, top right under the map button.
void BuildMenuButtons(RectTransform& canvas, HUDUI& hud) {
    // The map button covers 40 to 150 units below the top edge. This one starts at 170, leaving a
    // gap of 20, with the same size and right margin.
    RectTransform& monsters =
        Placed("MonstersButton", canvas, {1.0f, 1.0f}, {-40.0f, -170.0f}, {220.0f, 110.0f});
    hud.MonstersButton = PushButton(monsters, "Monsters");
}

}  // namespace

void InGameScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("InGameUI", SortingOrder);
    GameObject& root = canvas.GetGameObject();

    RectTransform& tracker = Placed("QuestTracker", canvas, {0.0f, 1.0f}, {40.0f, -40.0f}, {560.0f, 520.0f});
    // At 76 units a row and gaps of 10, six rows take 506 of the tracker's 520 units; a seventh
    // would run past its lower edge.
    Stack(tracker, 10.0f);
    RectTransform& list = Placed("InteractionList", canvas, {1.0f, 0.5f}, {-60.0f, -40.0f}, {560.0f, 440.0f});
    // Four buttons of 96 units with gaps of 12 take 420 of the 440 units.
    Stack(list, 12.0f);
    list.GetGameObject().SetActive(false);
    MobileInputController& joystick = BuildJoystick(canvas);
    RectTransform& sprint = BuildSprintButton(canvas, joystick);
    // Built after the joystick and the sprint button, so that the open map panel draws over both.
    TreasureHuntQuest& hunt = BuildTreasureHunt(canvas);

    // On the canvas, which stays active while their parts hide, so the managers always find them. Objects
    // built into a scene wake once the builder has returned, so the references are in place by then.
    auto& quests = root.AddComponent<QuestUI>();
    quests.questTrackerUITemplate = std::string(QuestRowTemplate);
    quests.questTrackerContainer = tracker;
    auto& interactions = root.AddComponent<InteractionUI>();
    interactions.interactionButtonTemplate = std::string(InteractionButtonTemplate);
    interactions.interactionBtnContainer = list;
    auto& hud = root.AddComponent<HUDUI>();
    hud.joystick = joystick;
    hud.sprintButton = sprint;
    hud.treasureHunt = hunt;
    BuildMenuButtons(canvas, hud);
}

void InGameScene::Register() {
    // The last argument marks the scene as remote.
    Platform::SceneManager::Register(std::string(Name), &Build, true);
    Platform::Templates::Register(std::string(QuestRowTemplate), &BuildQuestRow);
    Platform::Templates::Register(std::string(InteractionButtonTemplate), &BuildInteractionButton);
}
