/*
 * Builds the shop screen in code and hands the widgets to ShopUI, which does the work once the
 * scene runs. Build adds ShopUI to the canvas root and then fills its fields region by region;
 * BuildCell does the same for one ShopItem. The two meet only through CellTemplate: Register files
 * BuildCell under that address and Build stores the address in ItemTemplate, from which ShopUI
 * asks for cells. ShopUI reads its button fields when it is enabled, so they have to be set by
 * then.
 */
#include "screens/ShopScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/ui/UI.h"
#include "screens/MenuTab.h"
#include "screens/ShopItem.h"
#include "screens/ShopUI.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;
using Harrowlane::Core::UI::UseMenuTabFace;
using Harrowlane::Core::UI::Shop::ShopItem;
using Harrowlane::Core::UI::Shop::ShopUI;
using ItemType = Backend::Gloamkin::Data::ItemType;

constexpr Color kCell{0.2f, 0.22f, 0.3f, 1.0f};
// Used twice: for the frame around the chosen cell and, through HighlightColor, for the open tab.
constexpr Color kHighlight{1.0f, 0.8f, 0.25f, 1.0f};
constexpr Color kPanel{0.08f, 0.09f, 0.12f, 1.0f};
// The caption is both the button's text and the end of its object name, so Heal gives
// CategoryHeal.
struct Tab {
    ItemType type;
    const char* caption;
};
// The order here is the order of the tabs from left to right. An item type without a row has no
// tab to open it.
constexpr Tab kTabs[] = {{ItemType::Heal, "Heal"},
                         {ItemType::Catch, "Catch"},
                         {ItemType::EXP, "EXP"},
                         {ItemType::Potential, "Potential"},
                         {ItemType::Gear, "Gear"},
                         {ItemType::Evolve, "Evolve"},
                         {ItemType::Abilities, "Abilities"},
                         {ItemType::Key, "Key"},
                         {ItemType::Cosmetic, "Cosmetic"},
                         {ItemType::NFT, "NFT"}};

// The face is 10 units smaller than the cell each way, 990 x 100 inside 1000 x 110, and centred,
// so the highlight behind it shows as a border of 5 units when it is on.
void BuildCell(GameObject& root) {
    root.SetName("OfferCell");
    RectTransform& cell = RectTransform::Of(root);
    cell.SetSizeDelta(ShopScene::CellSize);
    RectTransform& highlight = Stretched("Highlight", cell);
    Picture(highlight, kHighlight);
    highlight.GetGameObject().SetActive(false);
    RectTransform& face =
        Placed("Face", cell, {0.5f, 0.5f}, {0.0f, 0.0f}, ShopScene::CellSize - glm::vec2(10.0f));
    auto& offer = root.AddComponent<ShopItem>();
    offer.SelectBtn = PushButton(face);
    // Needs the Image that PushButton puts on the face, so it must come after that call.
    face.GetGameObject().GetComponent<Image>()->color = kCell;
    // Alpha 0 keeps the empty picture from showing as a white square.
    offer.Icon = Picture(Placed("Icon", face, {0.0f, 0.5f}, {20.0f, 0.0f}, {88.0f, 88.0f}), {1, 1, 1, 0});
    offer.TitleText = Label(Placed("Title", face, {0.0f, 0.5f}, {130.0f, 0.0f}, {600.0f, 60.0f}), 36.0f,
                            TextAlignment::Left);
    offer.PriceText = Label(Placed("Price", face, {1.0f, 0.5f}, {-30.0f, 0.0f}, {220.0f, 60.0f}), 36.0f,
                            TextAlignment::Right);
    offer.Highlight = highlight.GetGameObject();
}

// Finds the caption that PushButton made below the button and sets it to 26. The button must have
// one, because the result is dereferenced straight away.
Text& SmallCaption(RectTransform& button) {
    Text& text = *button.GetGameObject().GetComponentInChildren<Text>();
    text.fontSize = 26.0f;
    return text;
}

}  // namespace

void ShopScene::Build(Scene) {
    RectTransform& canvas = ScreenCanvas("ShopUI", SortingOrder);
    GameObject& root = canvas.GetGameObject();
    RectTransform& window = Window("Window", canvas, {1800.0f, 980.0f});

    auto& ui = root.AddComponent<ShopUI>();
    ui.HighlightColor = kHighlight;
    ui.ItemTemplate = std::string(CellTemplate);

    // The tabs side by side from the left; those not offered hide, so the rest close up.
    RectTransform& tabs = Placed("Categories", window, {0.0f, 1.0f}, {40.0f, -40.0f}, {1500.0f, 72.0f});
    auto& row = tabs.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 8.0f;
    row.childAlignment = TextAlignment::Left;
    for (const Tab& tab : kTabs) {
        RectTransform& rt =
            Placed(std::string("Category") + tab.caption, tabs, {0.0f, 0.5f}, {0.0f, 0.0f}, {160.0f, 72.0f});
        Button& button = PushButton(rt, tab.caption);
        UseMenuTabFace(button);
        SmallCaption(rt);
        ui.CategoryButtons.push_back({tab.type, &button});
    }
    ui.CloseButton =
        PushButton(Placed("CloseButton", window, {1.0f, 1.0f}, {-40.0f, -40.0f}, {140.0f, 72.0f}), "Close");

    RectTransform& list = Placed("ItemList", window, {0.0f, 0.5f}, {40.0f, -10.0f}, {1040.0f, 720.0f});
    Picture(list, kPanel);
    list.GetGameObject().AddComponent<Mask>();
    // Anchored at the top centre, so the content grows downwards. After 20 of padding on each side
    // its width leaves 1000 for a cell, which is CellSize.x.
    RectTransform& content = Placed("Container", list, {0.5f, 1.0f}, {0.0f, 0.0f}, {1040.0f, 720.0f});
    auto& stack = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    stack.spacing = 8.0f;
    stack.childAlignment = TextAlignment::Top;
    stack.padding = {20, 20, 20, 20};
    // The fitter replaces the starting height of 720. Five cells need 5 x 110 + 4 x 8 + 40 = 622
    // and fit the list; six need 740, so from there on it scrolls.
    content.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto& scroll = list.GetGameObject().AddComponent<ScrollRect>();
    scroll.content = content;
    scroll.horizontal = false;
    ui.Container = content;

    RectTransform& details = Placed("Details", window, {1.0f, 0.5f}, {-40.0f, -10.0f}, {640.0f, 720.0f});
    Picture(details, kPanel);
    ui.ItemDetailsPanel = details.GetGameObject();
    ui.SelectedIcon =
        Picture(Placed("Icon", details, {0.5f, 1.0f}, {0.0f, -30.0f}, {200.0f, 200.0f}), {1, 1, 1, 0});
    ui.SelectedTitle = Label(Placed("Title", details, {0.5f, 1.0f}, {0.0f, -250.0f}, {600.0f, 56.0f}), 40.0f,
                             TextAlignment::Center);
    ui.SelectedDescription =
        Label(Placed("Description", details, {0.5f, 1.0f}, {0.0f, -320.0f}, {580.0f, 140.0f}), 28.0f,
              TextAlignment::TopLeft);
    ui.AmountDownButton =
        PushButton(Placed("AmountDown", details, {0.5f, 0.0f}, {-200.0f, 250.0f}, {96.0f, 96.0f}), "-");
    ui.SelectedAmountText = Label(Placed("Amount", details, {0.5f, 0.0f}, {0.0f, 258.0f}, {240.0f, 80.0f}),
                                  44.0f, TextAlignment::Center, "1");
    ui.AmountUpButton =
        PushButton(Placed("AmountUp", details, {0.5f, 0.0f}, {200.0f, 250.0f}, {96.0f, 96.0f}), "+");
    ui.SelectedPrice = Label(Placed("Total", details, {0.5f, 0.0f}, {0.0f, 160.0f}, {500.0f, 64.0f}), 40.0f,
                             TextAlignment::Center);
    ui.ConfirmButton =
        PushButton(Placed("ConfirmButton", details, {0.5f, 0.0f}, {-150.0f, 40.0f}, {260.0f, 96.0f}), "Buy");
    // The caption fits OnCancel, which puts the amount back to 1 and keeps the offer chosen.
    ui.CancelButton =
        PushButton(Placed("CancelButton", details, {0.5f, 0.0f}, {150.0f, 40.0f}, {260.0f, 96.0f}), "Reset");
    // Hidden until an offer is shown.
    details.GetGameObject().SetActive(false);

    Label(Placed("CoinsCaption", window, {0.0f, 0.0f}, {40.0f, 30.0f}, {120.0f, 56.0f}), 30.0f,
          TextAlignment::Left, "Coins");
    ui.PlayerCoins = Label(Placed("Coins", window, {0.0f, 0.0f}, {170.0f, 30.0f}, {400.0f, 56.0f}), 36.0f,
                           TextAlignment::Left, "0");
}

// Hands over the two functions without calling them, so this has to run before the scene is loaded
// or a cell is asked for.
void ShopScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build, true);
    Platform::Templates::Register(std::string(CellTemplate), &BuildCell);
}
