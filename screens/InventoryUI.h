#pragma once
// The inventory, the menu screen of the overlay "Inventory": the player's item stacks, newest first
// (Recent) or by item type, the chosen stack's details (translated name and description, rarity, icon),
// the player's coins and diamonds, and the use of the chosen stack.
//
// Lifecycle. Wakes: the open sound plays and Recent is the category. First frame: the "OnEnter" tweens.
// Enabled: the buttons and the store's OnItems and OnPlayerData through one Subscriptions; the store's
// items are shown in the current category. Disabled: the subscriptions go, nothing is chosen any more
// and the icon handles are given back. Close: the "OnExit" tweens, the close sound, and after the
// screens' transition time the overlay unloads and the battle menus (in a battle) or the HUD come back.
//
// The list. Every rebuild (a category tap, any item update) shows the list on the pool's first cells, in
// order, makes new cells only past the pool's end and switches the rest off, so the pool only grows to
// the largest list shown and a cell that shows a stack again is not switched off and on. The first cell is
// chosen after each rebuild. Recent orders by creation time, newest first; stacks of equal times keep
// the store's order.
//
// Use. In a battle the stack goes to the battle controller, which asks for a target, and the screen
// closes; there CanUse alone decides, token items included. Out of battle a token item ("Redeem NFT",
// usable when the configuration says it converts) opens its claim page on the player's site, and any
// other usable item opens the monster screen over the inventory.
//
// Bad input: a stack whose item the configuration lacks is listed in Recent under its item number and is
// not usable; category buttons the scene leaves out are skipped. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/data/ItemData.h"
#include "backend/data/PlayerData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/InventoryItem.h"
#include "shell/data/SceneData.h"
#include "shell/ui/ScreenBuild.h"
#include "shell/ui/SpriteCache.h"

namespace Harrowlane::Core::UI {

class InventoryUI : public Platform::Component {
public:
    using ItemPtr = std::shared_ptr<Backend::Gloamkin::Data::ItemData>;
    using ItemList = std::vector<ItemPtr>;
    static constexpr std::int32_t Recent = -1;
    static constexpr const char* UseText = "Use Item";
    static constexpr const char* RedeemText = "Redeem NFT";
    static constexpr std::string_view MonstersScene = Data::SceneData::MONSTERS;

    std::string TypeName() const override { return "InventoryUI"; }

    // Scene fields. ItemTemplate is the cell template's address.
    std::string ItemTemplate;
    Platform::Ref<Platform::UI::RectTransform> Container;
    Platform::Ref<Platform::GameObject> itemDetailsPanel, RedeemInfoObj;
    Platform::Ref<Platform::UI::Text> SelectedTitle, SelectedRarity, SelectedDescription, SelectedButtonText;
    Platform::Ref<Platform::UI::Image> SelectedIcon;
    Platform::Ref<Platform::UI::Button> SelectedUse, CloseButton, RecentCategoryBtn, DiamondsButton;
    // The button at index i shows the items of ItemType i.
    std::vector<Platform::Ref<Platform::UI::Button>> CategoryButtons;
    Platform::Ref<Platform::UI::Text> CoinsText, DiamondsText;
    Platform::UI::Color HighlightColor{1.0f, 1.0f, 1.0f, 1.0f};

    // The chosen stack of the screen that is open, or none.
    static ItemPtr& SelectedItem();

    // Whether an item of this type can be used now: in a battle heal items, and catch items when the
    // opponent is wild; elsewhere every type but cosmetic, catch and token items.
    static bool CanUse(std::int32_t itemType);

    void OnSelectedCategory(std::int32_t category);
    void OnItemSelected(InventoryItem& cell);
    void OnUse();
    void OnClose();

    std::int32_t CurrentCategory() const { return currentCategory; }
    const std::vector<Platform::Ref<InventoryItem>>& ItemWidgets() const { return itemWidgets_; }
    const std::vector<Platform::Ref<InventoryItem>>& ItemWidgetPool() const { return itemWidgetPool_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCategoryClicked(std::int32_t category);
    void OnPlayerData(const std::shared_ptr<Backend::Gloamkin::Data::PlayerData>& player);
    void OnItems();
    void ClearWidgets();
    void Tint(Platform::UI::Button* button, bool highlighted) const;
    void CreateItemWidgets(const ItemList& list);
    InventoryItem* TakeCell();
    // Switches off the pool's cells past the current list.
    void HideUnused();
    void Select(InventoryItem& cell);
    void OnDiamonds();
    static Platform::Routine CloseCR(Platform::Ref<InventoryUI> self);

    std::shared_ptr<ItemList> Items;
    std::int32_t currentCategory = Recent;
    std::vector<Platform::Ref<InventoryItem>> itemWidgets_, itemWidgetPool_;
    ScreenBuild::TweenRefs entryTweens_, exitTweens_, scrollTweens_, detailsTweens_;
    SpriteCache spriteAssetReferences_;
    Platform::Subscriptions subscriptions_;
    bool closing_ = false;
};

}  // namespace Harrowlane::Core::UI
