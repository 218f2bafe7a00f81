#pragma once
// The shop, the menu screen of the overlay "Store": it asks the game server for the offers of the shop
// the data store names (OpenShopId, "default" without one), shows them by item category as a pooled
// list of cells, shows the chosen offer with an amount of 1 to 1000 and its total price, and sends the
// purchase. The server decides whether a purchase goes through; its next item update (any item) is the
// confirmation that turns the confirm button on again and sets the amount back to 1. A refused purchase
// arrives as a game error, which the room shows; confirm then stays off until the next item update.
//
// Lifecycle. Enabled: the buttons and the store's OnShopData, OnItem and OnPlayerData through one
// Subscriptions, then GetShopData. Disabled: the subscriptions go and no offer is chosen. Close unloads
// the overlay at once and shows the HUD again, without tweens.
//
// Bad input: shop data naming another shop (a late answer for an earlier one) is ignored with a log line;
// offers whose item the configuration lacks are skipped; an item update with no offer chosen only turns
// confirm on and resets the amount; totals are computed in 64 bits. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/ItemData.h"
#include "backend/data/PlayerData.h"
#include "backend/data/ShopData.h"
#include "backend/data/ShopItemData.h"
#include "backend/data/config/Enums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ShopItem.h"

namespace Harrowlane::Core::UI::Shop {

struct CategoryButton {
    Backend::Gloamkin::Data::ItemType Type = Backend::Gloamkin::Data::ItemType::Cosmetic;
    Platform::Ref<Platform::UI::Button> Button;
};

class ShopUI : public Platform::Component {
public:
    using OfferPtr = std::shared_ptr<Backend::Gloamkin::Data::ShopItemData>;
    using ItemType = Backend::Gloamkin::Data::ItemType;
    static constexpr std::int32_t MaxAmount = 1000;
    static constexpr const char* DefaultShop = "default";

    std::string TypeName() const override { return "ShopUI"; }

    // Scene fields. ItemTemplate is the cell template's address.
    std::string ItemTemplate;
    Platform::Ref<Platform::UI::RectTransform> Container;
    Platform::Ref<Platform::GameObject> ItemDetailsPanel;
    std::vector<CategoryButton> CategoryButtons;
    Platform::Ref<Platform::UI::Button> CloseButton, AmountDownButton, AmountUpButton, ConfirmButton,
        CancelButton;
    Platform::Ref<Platform::UI::Text> PlayerCoins, SelectedTitle, SelectedDescription, SelectedPrice,
        SelectedAmountText;
    Platform::Ref<Platform::UI::Image> SelectedIcon;
    Platform::UI::Color HighlightColor{1.0f, 1.0f, 1.0f, 1.0f};

    void OnSelectedCategory(ItemType type);
    void OnItemSelected(ShopItem& cell);
    void ChangeAmount(std::int32_t add);
    void OnCancel();
    void OnConfirm();
    void OnClose();

    const std::string& ShopId() const { return shopId; }
    const std::vector<OfferPtr>& Items() const { return items_; }
    const OfferPtr& SelectedItem() const { return selectedItem_; }
    std::int32_t SelectedAmount() const { return selectedAmount; }
    const std::vector<Platform::Ref<ShopItem>>& ItemWidgets() const { return itemWidgets_; }
    const std::vector<Platform::Ref<ShopItem>>& ItemWidgetPool() const { return itemWidgetPool_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShopData(const std::shared_ptr<Backend::Gloamkin::Data::ShopData>& data);
    void OnItem(const std::shared_ptr<Backend::Gloamkin::Data::ItemData>& item);
    void OnPlayerData(const std::shared_ptr<Backend::Gloamkin::Data::PlayerData>& data);
    void ShowAmount();
    void Tint(Platform::UI::Button& button, bool highlighted) const;
    ShopItem* TakeCell();

    std::string shopId = DefaultShop;
    std::vector<OfferPtr> items_;
    std::vector<Platform::Ref<ShopItem>> itemWidgets_, itemWidgetPool_;
    OfferPtr selectedItem_;
    std::int32_t selectedAmount = 1;
    ItemType currentCategory = ItemType::Cosmetic;
    Platform::Subscriptions subscriptions_;
};

}  // namespace Harrowlane::Core::UI::Shop
