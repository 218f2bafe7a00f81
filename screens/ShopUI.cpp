/*
 * Runs the shop as a chain of refreshes: arriving offers open a category, the category rebuilds
 * the cells, and the first cell becomes the chosen offer. items_ holds every accepted offer, while
 * itemWidgets_ holds the cells of the open category, taken from the front of itemWidgetPool_. That
 * order matters, because the number of cells in use serves as the index of the next one and marks
 * where the unused ones begin. The purchase is made from selectedItem_ and selectedAmount, and the
 * amount and purchase handlers do nothing while no offer is chosen.
 */
#include "screens/ShopUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "backend/data/BuyShopItem.h"
#include "backend/data/GetShopData.h"
#include "backend/data/config/ItemConf.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/i18n/Localization.h"
#include "screens/CellPool.h"
#include "shell/Shell.h"
#include "shell/data/SceneData.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI::Shop {

namespace {

namespace D = Backend::Gloamkin::Data;
using Platform::Log;

constexpr Platform::UI::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// An offer that is null or has no configuration counts as Cosmetic, so callers get a usable type
// in every case.
ShopUI::ItemType TypeOf(const ShopUI::OfferPtr& offer) {
    const auto conf = offer ? offer->Config() : nullptr;
    return conf ? conf->ItemType : ShopUI::ItemType::Cosmetic;
}

// Both factors are widened before multiplying: 1000 pieces at 3000000 make 3000000000, which no
// longer fits in 32 bits.
std::string Total(std::int32_t amount, std::int32_t price) {
    return std::to_string(static_cast<std::int64_t>(amount) * static_cast<std::int64_t>(price));
}

}  // namespace

// The buttons are wired before the store is looked up, so Close and the tabs respond even without
// one. The shop id is read before the request that carries it.
void ShopUI::OnEnable() {
    // Skips a button the scene did not set. Each subscription joins subscriptions_, so OnDisable
    // can drop them together.
    const auto click = [this](Platform::UI::Button* button, auto handler) {
        if (button)
            subscriptions_ += button->onClick.Subscribe(handler);
    };
    // The type is copied into the handler, which therefore keeps no reference into
    // CategoryButtons.
    for (const CategoryButton& category : CategoryButtons)
        click(category.Button.Get(), [this, type = category.Type] { OnSelectedCategory(type); });
    click(CloseButton.Get(), [this] { OnClose(); });
    click(AmountDownButton.Get(), [this] { ChangeAmount(-1); });
    click(AmountUpButton.Get(), [this] { ChangeAmount(1); });
    click(ConfirmButton.Get(), [this] { OnConfirm(); });
    click(CancelButton.Get(), [this] { OnCancel(); });

    Backend::DataStore* store = Backend::Server::Store();
    if (!store)
        return;
    if (store->OpenShopId)
        shopId = *store->OpenShopId;
    // Shows the coins already known instead of waiting for the next update.
    if (store->Player())
        OnPlayerData(store->Player());
    // Subscribed before the request goes out, so the answer cannot arrive unheard.
    subscriptions_ += store->OnShopData.Subscribe([this](const auto& data) { OnShopData(data); });
    subscriptions_ += store->OnItem.Subscribe([this](const auto& item) { OnItem(item); });
    subscriptions_ += store->OnPlayerData.Subscribe([this](const auto& data) { OnPlayerData(data); });
    if (Backend::Net::SocketClient* socket = Backend::Server::Socket()) {
        D::GetShopData request;
        request.ShopId = shopId;
        socket->Send(request);
    }
}

// The offers and cells stay as they are, so the old list stands until a new answer replaces it.
void ShopUI::OnDisable() {
    subscriptions_.Clear();
    selectedItem_ = nullptr;
}

// Replaces the whole offer list; nothing is merged. An answer that names no shop is taken as meant
// for this one.
void ShopUI::OnShopData(const std::shared_ptr<D::ShopData>& data) {
    if (!data)
        return;
    // A late answer for a shop opened earlier must not become this shop's offers.
    if (data->ShopId && *data->ShopId != shopId) {
        Log::Warning("Shop data for \"{}\" ignored: the shop open is \"{}\"", Log::OneLine(*data->ShopId),
                     Log::OneLine(shopId));
        return;
    }
    items_.clear();
    for (const OfferPtr& offer : data->Items) {
        if (!offer)
            continue;
        // Without this check TypeOf would file the offer under Cosmetic, whatever the item is.
        if (!offer->Config()) {
            Log::Warning("Shop offer of item {} skipped: the configuration has no such item", offer->ItemId);
            continue;
        }
        items_.push_back(offer);
    }
    // Opens the category of the first accepted offer, whichever tab was open before: offers of
    // Catch, Heal, Catch open Catch.
    if (!items_.empty())
        OnSelectedCategory(TypeOf(items_.front()));
}

// White takes the tint off again. The caption is reached only as the button's first child, so an
// object placed before it would leave the text untinted.
void ShopUI::Tint(Platform::UI::Button& button, bool highlighted) const {
    const Platform::UI::Color color = highlighted ? HighlightColor : kWhite;
    if (auto* image = button.GetGameObject().GetComponent<Platform::UI::Image>())
        image->color = color;
    if (Platform::Transform* first = button.GetGameObject().GetTransform().GetChild(0))
        if (auto* label = first->GetGameObject().GetComponent<Platform::UI::Text>())
            label->color = color;
}

// Rebuilds the list from items_ by reusing cells. If eight cells were on and the new category has
// three offers, cells 0 to 2 get new offers and 3 to 7 are switched off at the end.
void ShopUI::OnSelectedCategory(ItemType type) {
    currentCategory = type;
    for (const CategoryButton& category : CategoryButtons) {
        Platform::UI::Button* button = category.Button.Get();
        if (!button)
            continue;
        const bool offered = std::ranges::any_of(
            items_, [&](const OfferPtr& offer) { return TypeOf(offer) == category.Type; });
        button->GetGameObject().SetActive(offered);
        Tint(*button, category.Type == type);
    }
    // The cells past the new list are switched off once it is built: a cell that shows an offer again
    // stays on, so a long list rebuilt does not switch every cell off and on.
    for (const auto& cell : itemWidgets_)
        if (cell)
            Log::Info("clear widget");
    // Must be emptied before the loop below, since TakeCell uses its size as the next index.
    itemWidgets_.clear();
    selectedItem_ = nullptr;

    std::vector<OfferPtr> offers;
    for (const OfferPtr& offer : items_)
        if (TypeOf(offer) == type)
            offers.push_back(offer);
    Log::Info("Create Item Widget {}", offers.size());
    // Cells destroyed in the meantime leave empty references; removing them keeps the indexes in
    // step with the living cells.
    std::erase_if(itemWidgetPool_, [](const auto& cell) { return !cell; });
    for (const OfferPtr& offer : offers) {
        ShopItem* cell = TakeCell();
        // If no cell can be had, the list ends here and the cells already filled are still shown.
        if (!cell)
            break;
        // The cell keeps this callback in its own subscription, so the shop is held by a Ref and
        // checked at the click.
        cell->Init(offer, [self = Platform::Ref<ShopUI>(this)](ShopItem& chosen) {
            if (self)
                self->OnItemSelected(chosen);
        });
        cell->GetGameObject().SetActive(true);
        if (Platform::UI::Image* icon = cell->Icon.Get())
            UIUtils::LoadItemSprite(*this, offer->ItemId, *icon);
        itemWidgets_.emplace_back(cell);
    }
    for (std::size_t i = itemWidgets_.size(); i < itemWidgetPool_.size(); ++i)
        if (ShopItem* cell = itemWidgetPool_[i].Get())
            cell->GetGameObject().SetActive(false);
    if (auto* panel = ItemDetailsPanel.Get())
        panel->SetActive(!itemWidgets_.empty());
    if (!itemWidgets_.empty())
        if (ShopItem* first = itemWidgets_.front().Get())
            OnItemSelected(*first);
}

// Passes the number of cells already placed as the position wanted: with two in the list, the next
// is at index 2.
ShopItem* ShopUI::TakeCell() {
    return TakePooledCell(itemWidgetPool_, itemWidgets_.size(), Container.Get(), ItemTemplate, "shop",
                          "offer cell");
}

// Takes the highlight off the whole list before setting it on this cell, so one cell at most is
// lit. The amount and the offer are set before ShowAmount, which reads both.
void ShopUI::OnItemSelected(ShopItem& cell) {
    for (const auto& other : itemWidgets_)
        if (ShopItem* c = other.Get())
            c->SetActive(false);
    cell.SetActive(true);
    selectedAmount = 1;
    selectedItem_ = cell.Data;
    if (!selectedItem_)
        return;
    // The id forms the text keys, so item 42 reads item_name_42 and item_descr_42.
    const std::int32_t id = selectedItem_->ItemId;
    if (auto* title = SelectedTitle.Get())
        title->SetText(Platform::Localization::Get(fmt::format("item_name_{}", id)));
    if (auto* description = SelectedDescription.Get())
        description->SetText(Platform::Localization::Get(fmt::format("item_descr_{}", id)));
    ShowAmount();
    if (auto* icon = SelectedIcon.Get())
        UIUtils::LoadItemSprite(*this, id, *icon);
}

void ShopUI::ShowAmount() {
    if (auto* price = SelectedPrice.Get())
        price->SetText(selectedItem_ ? Total(selectedAmount, selectedItem_->Price) : std::string());
    if (auto* amount = SelectedAmountText.Get())
        amount->SetText(std::to_string(selectedAmount));
}

// The limits hold at both ends: minus at 1 stays 1, and plus at 1000 stays 1000.
void ShopUI::ChangeAmount(std::int32_t add) {
    if (!selectedItem_)
        return;
    selectedAmount = std::clamp(selectedAmount + add, 1, MaxAmount);
    ShowAmount();
}

// Chooses the offer's cell again, which resets the amount and redraws the details in one step.
void ShopUI::OnCancel() {
    selectedAmount = 1;
    if (!selectedItem_)
        return;
    const std::int32_t id = selectedItem_->ItemId;
    for (const auto& cell : itemWidgets_)
        if (ShopItem* c = cell.Get(); c && c->Data && c->Data->ItemId == id) {
            OnItemSelected(*c);
            return;
        }
}

void ShopUI::OnConfirm() {
    if (!selectedItem_)
        return;
    // Off until OnItem turns it on, so a second click cannot send the purchase twice.
    if (auto* confirm = ConfirmButton.Get())
        confirm->interactable = false;
    // The request carries shop, item and amount but no price.
    if (Backend::Net::SocketClient* socket = Backend::Server::Socket()) {
        D::BuyShopItem request;
        request.ShopId = shopId;
        request.ItemId = selectedItem_->ItemId;
        request.Amount = selectedAmount;
        socket->Send(request);
    }
    if (auto* audio = Shell::Audio())
        audio->PlayShopPurchase();
}

// The log line comes first because it prints selectedAmount, which is reset below.
void ShopUI::OnItem(const std::shared_ptr<D::ItemData>& item) {
    if (item) {
        const auto conf = item->Config();
        Log::Info("Item bought: {} {}", selectedAmount,
                  Log::OneLine(conf && conf->Name ? *conf->Name : std::to_string(item->ItemId)));
    }
    if (auto* confirm = ConfirmButton.Get())
        confirm->interactable = true;
    selectedAmount = 1;
    // Without a chosen offer (an empty shop, or an item gained before the offers came) there is no price.
    if (selectedItem_)
        ShowAmount();
}

void ShopUI::OnPlayerData(const std::shared_ptr<D::PlayerData>& data) {
    if (!data)
        return;
    if (auto* coins = PlayerCoins.Get())
        coins->SetText(std::to_string(data->Coins));
}

// After the unload call only Shell is used and no member of this component, which belongs to the
// scene being unloaded. Keep that order.
void ShopUI::OnClose() {
    if (auto* scenes = Shell::Scenes())
        scenes->UnLoadOverlayScene(std::string(Data::SceneData::STORE), 0.0f);
    if (auto* ui = Shell::WorldUI()) {
        ui->OverlayUI(false);
        ui->EnableHUDUI(true);
    }
}

}  // namespace Harrowlane::Core::UI::Shop
