/*
 * Builds the widgets of the HUD in code and hands them to HUDUI, which drives them through its own
 * fields. Build creates the menu panel, the toast container and the introduction popup, and leaves
 * the panel and the popup inactive for later code to show. Toasts are not built here: Build only
 * stores their template address, and RegisterTemplates ties that address to the function that
 * furnishes a new toast. Both must have run before HUDUI can put a toast on screen.
 */
#include "screens/HUDScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/UI.h"
#include "screens/HUDUI.h"
#include "screens/ItemNotificationUI.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

constexpr Color kToastFace{0.08f, 0.1f, 0.14f, 0.85f};

// The menu buttons stand in rows from the top, left of the treasure map's button.
Button& MenuButton(RectTransform& panel, int index, const char* name, const char* caption, int row = 0) {
    // One step is a button's width plus the gap, 150 + 14 = 164, so index 5 lands at x = 640 + 820
    // = 1460. Rows step down by 90 + 14 = 104: row 0 is at y = -40, row 1 at -144.
    const float x = HUDScene::MenuRowLeft +
                    static_cast<float>(index) * (HUDScene::MenuButtonSize.x + HUDScene::MenuButtonGap);
    const float y = -40.0f - static_cast<float>(row) * (HUDScene::MenuButtonSize.y + HUDScene::MenuButtonGap);
    RectTransform& rt = Placed(name, panel, {0.0f, 1.0f}, {x, y}, HUDScene::MenuButtonSize);
    Button& button = PushButton(rt, caption);
    if (auto* label = rt.GetGameObject().GetComponentInChildren<Text>(true))
        label->fontSize = 28.0f;
    return button;
}

// A toast slides in from below and fades out.
void BuildItemNotification(GameObject& root) {
    root.SetName("ItemNotification");
    RectTransform& toast = RectTransform::Of(root);
    toast.SetSizeDelta(HUDScene::ToastSize);
    Picture(toast, kToastFace);
    auto& ui = root.AddComponent<ItemNotificationUI>();
    // The icon's colour has alpha 0, so the picture is invisible as built.
    ui.itemIcon = Picture(Placed("Icon", toast, {0.0f, 0.5f}, {14.0f, 0.0f}, {64.0f, 64.0f}), {1, 1, 1, 0});
    ui.itemName = Label(Placed("Name", toast, {0.0f, 0.5f}, {94.0f, 0.0f}, {410.0f, 70.0f}), 34.0f,
                        TextAlignment::Left);
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    // The tween's getter and setter outlive this function, so they hold a pointer to the group
    // component itself, not a reference to the local name.
    auto alpha = [&group] {
        return TweenTarget::Of(
            TweenTarget::Kind::Alpha, group, [g = &group] { return glm::vec4(g->alpha, 0, 0, 0); },
            [g = &group](glm::vec4 v) { g->alpha = v.x; });
    };
    auto& enter = root.AddComponent<TweenComponent>();
    enter.id = "OnItemEnter";
    enter.target = alpha();
    enter.startValue = glm::vec4(0.0f);
    enter.endValue = glm::vec4(1.0f, 0, 0, 0);
    enter.duration = 0.25f;
    auto& exit = root.AddComponent<TweenComponent>();
    exit.id = "OnItemExit";
    exit.target = alpha();
    exit.endValue = glm::vec4(0.0f);
    exit.duration = 0.25f;
}

}  // namespace

// HUDUI::OnEnable subscribes to the buttons it finds in these fields and skips empty ones, so they
// must be filled before hud is enabled.
void HUDScene::Build(RectTransform& canvas, HUDUI& hud) {
    RectTransform& panel = Stretched("HUDPanel", canvas);
    FadeTweens(panel, 0.25f);
    hud.SettingsButton = MenuButton(panel, 0, "SettingsButton", "Settings");
    hud.SeasonPassButton = MenuButton(panel, 1, "SeasonPassButton", "Pass");
    hud.InventoryButton = MenuButton(panel, 2, "InventoryButton", "Bag");
    hud.ShopButton = MenuButton(panel, 3, "ShopButton", "Shop");
    hud.QuestButton = MenuButton(panel, 4, "QuestButton", "Quests");
    hud.ExitToMenuButton = MenuButton(panel, 5, "ExitToMenuButton", "Exit");
    hud.MonstersButton = MenuButton(panel, 0, "MonstersButton", "Monsters", 1);
    // Under the treasure map, which covers the HUD while it is open.
    if (TreasureHuntQuest* hunt = hud.treasureHunt.Get())
        panel.GetTransform().SetSiblingIndex(hunt->GetTransform().GetSiblingIndex());
    // HUDUI::EnableUI switches the panel on. Until then coin gains make no toast, because
    // HUDUI::OnCoinsAdded tests this flag.
    panel.GetGameObject().SetActive(false);
    hud.hudPanel = &panel.GetGameObject();

    // The parent is the canvas, so item toasts can still appear while the panel is inactive.
    RectTransform& toasts =
        Placed("ItemContainer", canvas, {0.5f, 0.0f}, {0.0f, 240.0f}, {ToastSize.x, 400.0f});
    // Four toasts take 4 * 84 + 3 * 8 = 360 of the container's 400 units; a fifth would need 452.
    auto& stack = toasts.GetGameObject().AddComponent<VerticalLayoutGroup>();
    stack.spacing = 8.0f;
    stack.childAlignment = TextAlignment::Bottom;
    hud.ItemContainer = toasts;
    hud.ItemNotificationTemplate = std::string(ItemNotificationTemplate);

    // The contents hang on the window, while the popup is the object that gets shown and hidden.
    auto [popup, window] = ModalPanel("IntroductionPopup", canvas, {1000.0f, 560.0f});
    Label(Placed("Title", window, {0.5f, 1.0f}, {0.0f, -30.0f}, {920.0f, 70.0f}), 52.0f, TextAlignment::Top,
          "Welcome to Harrowlane");
    Label(Placed("Body", window, {0.5f, 0.5f}, {0.0f, 20.0f}, {900.0f, 260.0f}), 34.0f, TextAlignment::Center,
          "Walk with the joystick, talk to the people you meet and catch the monsters of the wild.");
    hud.CloseIntroductionBtn = PushButton(
        Placed("CloseIntroductionBtn", window, {0.5f, 0.0f}, {0.0f, 30.0f}, {320.0f, 96.0f}), "Let's go");
    popup.GetGameObject().SetActive(false);
    hud.IntroductionPopup = &popup.GetGameObject();
}

void HUDScene::RegisterTemplates() {
    Templates::Register(std::string(ItemNotificationTemplate), &BuildItemNotification);
}
