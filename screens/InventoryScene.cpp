/*
 * Builds the inventory overlay's widget tree and gives InventoryUI references to the widgets it
 * drives. Register hands the engine two builders: Build for the scene, and BuildCell for one list
 * cell, made on demand when InventoryUI asks for the address that Build stored in ItemTemplate.
 * Both builders take their sizes from InventoryScene, so the cells and the grid agree. No player
 * data is read here: labels left empty or at "0" wait for InventoryUI to fill them.
 */
#include "screens/InventoryScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/ui/UI.h"
#include "screens/InventoryItem.h"
#include "screens/InventoryUI.h"
#include "screens/MenuTab.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;
using Harrowlane::Core::UI::InventoryItem;
using Harrowlane::Core::UI::InventoryUI;
using Harrowlane::Core::UI::UseMenuTabFace;

constexpr Color kCell{0.2f, 0.22f, 0.3f, 1.0f};
constexpr Color kHighlight{1.0f, 0.8f, 0.25f, 1.0f};
constexpr Color kPanel{0.08f, 0.09f, 0.12f, 1.0f};
constexpr Color kHighlightTab{1.0f, 0.82f, 0.3f, 1.0f};
// The order matters: caption i goes on the button for item type i, because InventoryUI compares
// the button's index with the type's number. Categories fixes the length, and a shorter list would
// leave null captions at the end.
constexpr const char* kTabs[InventoryScene::Categories] = {
    "Cosmetic", "Abilities", "Evolve", "Key", "EXP", "Gear", "Heal", "Catch", "Potential", "NFT"};

void BuildCell(GameObject& root) {
    root.SetName("ItemCell");
    RectTransform& cell = RectTransform::Of(root);
    cell.SetSizeDelta(InventoryScene::CellSize);
    // The highlight frames the cell, behind its face.
    RectTransform& highlight = Stretched("Highlight", cell);
    Picture(highlight, kHighlight);
    highlight.GetGameObject().SetActive(false);
    // Centred and 12 units smaller than the cell both ways, so 6 units of highlight show on each
    // side: a 190 x 230 cell gets a 178 x 218 face.
    RectTransform& face =
        Placed("Face", cell, {0.5f, 0.5f}, {0.0f, 0.0f}, InventoryScene::CellSize - glm::vec2(12.0f));
    auto& item = root.AddComponent<InventoryItem>();
    item.SelectBtn = PushButton(face);
    // Has to follow PushButton: the line counts on the face already having its Image.
    face.GetGameObject().GetComponent<Image>()->color = kCell;
    // White with alpha 0 hides the icon while it has no sprite; an opaque one would show as a
    // plain white square.
    item.Icon = Picture(Placed("Icon", face, {0.5f, 1.0f}, {0.0f, -12.0f}, {128.0f, 128.0f}), {1, 1, 1, 0});
    item.TitleText = Label(Placed("Title", face, {0.5f, 0.0f}, {0.0f, 40.0f}, {170.0f, 36.0f}), 24.0f,
                           TextAlignment::Center);
    item.AmountText = Label(Placed("Amount", face, {0.0f, 0.0f}, {10.0f, 6.0f}, {80.0f, 32.0f}), 24.0f,
                            TextAlignment::Left);
    item.SerialText = Label(Placed("Serial", face, {1.0f, 0.0f}, {-10.0f, 6.0f}, {90.0f, 32.0f}), 22.0f,
                            TextAlignment::Right);
    item.Highlight = highlight.GetGameObject();
}

// Tabs are 132 wide at a step of 140, which leaves gaps of 8. The last one, index 10, starts at 40
// + 140 * 10 = 1440 and ends at 1572, short of the close button, whose left edge is at 1800 - 40 -
// 140 = 1620.
Button& Tab(const std::string& name, RectTransform& window, int index, const char* caption) {
    RectTransform& rt = Placed(name, window, {0.0f, 1.0f},
                               {40.0f + 140.0f * static_cast<float>(index), -40.0f}, {132.0f, 72.0f});
    Button& button = PushButton(rt, caption);
    UseMenuTabFace(button);
    rt.GetGameObject().GetComponentInChildren<Text>()->fontSize = 24.0f;
    return button;
}

}  // namespace

void InventoryScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("InventoryUI", SortingOrder);
    GameObject& root = canvas.GetGameObject();
    RectTransform& window = Window("Window", canvas, {1800.0f, 980.0f});
    FadeTweens(window, 0.25f);

    auto& ui = root.AddComponent<InventoryUI>();
    // The component's default highlight is white, the same as the tint of an unchosen tab, so
    // without this line the chosen tab would not stand out.
    ui.HighlightColor = kHighlightTab;
    ui.ItemTemplate = std::string(CellTemplate);

    // The tabs along the top, each rectangle placed by its top-left corner.
    ui.RecentCategoryBtn = Tab("RecentCategoryBtn", window, 0, "Recent");
    // Slot 0 belongs to Recent, so category i sits in slot i + 1: CategoryButton0 starts at x =
    // 180.
    for (int i = 0; i < Categories; ++i)
        ui.CategoryButtons.emplace_back(&Tab("CategoryButton" + std::to_string(i), window, i + 1, kTabs[i]));
    ui.CloseButton =
        PushButton(Placed("CloseButton", window, {1.0f, 1.0f}, {-40.0f, -40.0f}, {140.0f, 72.0f}), "Close");

    // The list: a masked viewport whose content grows with the grid and scrolls up and down.
    RectTransform& list = Placed("ItemList", window, {0.0f, 0.5f}, {40.0f, -10.0f}, {1040.0f, 720.0f});
    Picture(list, kPanel);
    list.GetGameObject().AddComponent<Mask>();
    // Anchored at the top edge, so added rows extend the content downwards and the first row stays
    // at the top.
    RectTransform& content = Placed("Container", list, {0.5f, 1.0f}, {0.0f, 0.0f}, {1040.0f, 720.0f});
    auto& grid = content.GetGameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = CellSize;
    grid.spacing = {10.0f, 10.0f};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Five columns fill the list's width exactly: 5 * 190 + 4 * 10 + 2 * 25 = 1040. A change to
    // Columns, CellSize, the spacing or the side padding has to keep that sum.
    grid.constraintCount = Columns;
    grid.padding = {25, 25, 20, 20};
    // The height follows the rows: 12 stacks make 3 rows, 3 * 230 + 2 * 10 + 2 * 20 = 750, which
    // is 30 more than the viewport's 720 and so can scroll.
    content.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto& scroll = list.GetGameObject().AddComponent<ScrollRect>();
    scroll.content = content;
    scroll.horizontal = false;
    ui.Container = content;

    // The details, right of the list.
    RectTransform& details = Placed("Details", window, {1.0f, 0.5f}, {-40.0f, -10.0f}, {640.0f, 720.0f});
    Picture(details, kPanel);
    ui.itemDetailsPanel = details.GetGameObject();
    ui.SelectedIcon =
        Picture(Placed("Icon", details, {0.5f, 1.0f}, {0.0f, -30.0f}, {200.0f, 200.0f}), {1, 1, 1, 0});
    ui.SelectedTitle = Label(Placed("Title", details, {0.5f, 1.0f}, {0.0f, -250.0f}, {600.0f, 56.0f}), 40.0f,
                             TextAlignment::Center);
    ui.SelectedRarity = Label(Placed("Rarity", details, {0.5f, 1.0f}, {0.0f, -310.0f}, {600.0f, 40.0f}),
                              30.0f, TextAlignment::Center);
    ui.SelectedDescription =
        Label(Placed("Description", details, {0.5f, 1.0f}, {0.0f, -370.0f}, {580.0f, 180.0f}), 28.0f,
              TextAlignment::TopLeft);
    RectTransform& note = Placed("RedeemInfo", details, {0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 40.0f});
    Label(note, 24.0f, TextAlignment::Center, "Redeemed on the player site");
    // Hidden until InventoryUI::Select meets a token item.
    note.GetGameObject().SetActive(false);
    ui.RedeemInfoObj = note.GetGameObject();
    RectTransform& use = Placed("UseButton", details, {0.5f, 0.0f}, {0.0f, 40.0f}, {420.0f, 96.0f});
    ui.SelectedUse = PushButton(use, InventoryUI::UseText);
    UseMenuTabFace(*ui.SelectedUse);
    // The caption is a Text made by PushButton, so it is looked up afterwards; Select swaps it
    // between UseText and RedeemText.
    ui.SelectedButtonText = use.GetGameObject().GetComponentInChildren<Text>();

    // The money along the bottom.
    Label(Placed("CoinsCaption", window, {0.0f, 0.0f}, {40.0f, 30.0f}, {120.0f, 56.0f}), 30.0f,
          TextAlignment::Left, "Coins");
    ui.CoinsText = Label(Placed("Coins", window, {0.0f, 0.0f}, {170.0f, 30.0f}, {300.0f, 56.0f}), 36.0f,
                         TextAlignment::Left, "0");
    Label(Placed("DiamondsCaption", window, {0.0f, 0.0f}, {480.0f, 30.0f}, {160.0f, 56.0f}), 30.0f,
          TextAlignment::Left, "Diamonds");
    ui.DiamondsText = Label(Placed("Diamonds", window, {0.0f, 0.0f}, {650.0f, 30.0f}, {200.0f, 56.0f}), 36.0f,
                            TextAlignment::Left, "0");
    ui.DiamondsButton =
        PushButton(Placed("DiamondsButton", window, {0.0f, 0.0f}, {860.0f, 26.0f}, {120.0f, 64.0f}), "+");
}

void InventoryScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build, true);
    Platform::Templates::Register(std::string(CellTemplate), &BuildCell);
}
