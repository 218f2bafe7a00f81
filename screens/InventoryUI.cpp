/*
 * Shows the store's item stacks as a grid of pooled cells and acts on the chosen one. A store
 * event or a tab tap leads to OnSelectedCategory, which filters Items into a list;
 * CreateItemWidgets puts that list on cells and Select fills the details from the first. The
 * choice lives in one engine-wide slot, SelectedItem, which Select writes and OnUse reads.
 * itemWidgets_ holds the cells in use, in the order of itemWidgetPool_, so its size is also the
 * index of the next free cell. Closing is handed to a routine that does not depend on the screen.
 */
#include "screens/InventoryUI.h"

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "backend/data/config/Enums.h"
#include "backend/data/config/ItemConf.h"
#include "backend/net/Server.h"
#include "battle/controller/BattleManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/i18n/Localization.h"
#include "screens/CellPool.h"
#include "shell/Shell.h"
#include "shell/data/RarityColorData.h"
#include "shell/data/SceneData.h"
#include "shell/data/WebSiteSettings.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {

namespace {

namespace D = Backend::Gloamkin::Data;
using Battle::BattleManager;
using Platform::Log;

constexpr Platform::UI::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A type of its own keeps this engine-local slot apart from one that holds an ItemPtr for another
// purpose.
struct Selected {
    InventoryUI::ItemPtr item;
};

// A value outside the table gives an empty name: 3 is "Legendary", 5 is empty. A negative value
// becomes a huge index in the unsigned cast and fails the same test.
std::string_view RarityName(D::Rarity rarity) {
    static constexpr std::array<std::string_view, 5> kNames{"Common", "Rare", "Epic", "Legendary", "Special"};
    const auto i = static_cast<std::size_t>(rarity);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

}  // namespace

// Returns a reference, so callers assign through it. The slot shares ownership, which keeps the
// chosen stack alive even after Items is replaced by a new list.
InventoryUI::ItemPtr& InventoryUI::SelectedItem() {
    return Platform::EngineLocal<Selected>().item;
}

// The battle branch returns on its own, so the switch applies only outside battles. A catch item
// is thus usable against a wild opponent, but not in PvP and not outside a battle. Taking a plain
// number lets a type this code does not list fall through to false.
bool InventoryUI::CanUse(std::int32_t itemType) {
    using T = D::ItemType;
    if (BattleManager* battle = BattleManager::instance())
        return itemType == static_cast<std::int32_t>(T::Heal) ||
               (itemType == static_cast<std::int32_t>(T::Catch) && !battle->IsPvp);
    switch (itemType) {
        case static_cast<std::int32_t>(T::Abilities):
        case static_cast<std::int32_t>(T::Evolve):
        case static_cast<std::int32_t>(T::Key):
        case static_cast<std::int32_t>(T::EXP):
        case static_cast<std::int32_t>(T::Gear):
        case static_cast<std::int32_t>(T::Heal):
        case static_cast<std::int32_t>(T::Potential):
            return true;
        default:
            return false;
    }
}

void InventoryUI::Awake() {
    currentCategory = Recent;
    // The tween lists have to be ready before OnEnable, whose first rebuild already restarts the
    // scroll tweens and, when there is a stack to choose, the details tweens.
    entryTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnExit");
    scrollTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnScrollEnter");
    detailsTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnDetailsEnter");
    if (auto* audio = Shell::Audio())
        audio->PlayInventoryTransition(true);
}

void InventoryUI::Start() {
    ScreenBuild::RestartAll(entryTweens_);
}

void InventoryUI::OnEnable() {
    // Skips buttons the scene did not set and keeps each subscription in subscriptions_. OnDisable
    // clears them, so enabling the screen again does not make a tap run its handler twice.
    const auto click = [this](Platform::UI::Button* button, auto handler) {
        if (button)
            subscriptions_ += button->onClick.Subscribe(handler);
    };
    click(CloseButton.Get(), [this] { OnClose(); });
    click(SelectedUse.Get(), [this] { OnUse(); });
    click(DiamondsButton.Get(), [this] { OnDiamonds(); });
    click(RecentCategoryBtn.Get(), [this] { OnCategoryClicked(Recent); });
    // The index is captured by value, since the handler runs long after the loop; it doubles as
    // the item type.
    for (std::size_t i = 0; i < CategoryButtons.size(); ++i)
        click(CategoryButtons[i].Get(), [this, i] { OnCategoryClicked(static_cast<std::int32_t>(i)); });

    Backend::DataStore* store = Backend::Server::Store();
    // Without a store, Items keeps its earlier value, null at first, and the rebuild below then
    // shows an empty list with the details hidden.
    if (store) {
        subscriptions_ += store->OnItems.Subscribe([this](const auto&) { OnItems(); });
        subscriptions_ += store->OnPlayerData.Subscribe([this](const auto& player) { OnPlayerData(player); });
        Items = store->Items();
        OnPlayerData(store->Player());
    }
    OnSelectedCategory(currentCategory);
}

// The cells stay in itemWidgets_; the next OnEnable rebuilds the list, which clears them and asks
// for the icons again after their handles were released here.
void InventoryUI::OnDisable() {
    subscriptions_.Clear();
    SelectedItem() = nullptr;
    spriteAssetReferences_.ReleaseAll();
}

// A null player leaves the last amounts on screen.
void InventoryUI::OnPlayerData(const std::shared_ptr<D::PlayerData>& player) {
    if (!player)
        return;
    if (auto* coins = CoinsText.Get())
        coins->SetText(std::to_string(player->Coins));
    if (auto* diamonds = DiamondsText.Get())
        diamonds->SetText(std::to_string(player->Diamonds));
}

void InventoryUI::OnItems() {
    if (Backend::DataStore* store = Backend::Server::Store())
        Items = store->Items();
    OnSelectedCategory(currentCategory);
}

// The sound is played here and not in OnSelectedCategory, so rebuilds caused by opening the screen
// or by item updates stay silent.
void InventoryUI::OnCategoryClicked(std::int32_t category) {
    OnSelectedCategory(category);
    if (auto* audio = Shell::Audio())
        audio->PlayTabClick();
}

void InventoryUI::Tint(Platform::UI::Button* button, bool highlighted) const {
    if (!button)
        return;
    const Platform::UI::Color color = highlighted ? HighlightColor : kWhite;
    if (auto* image = button->GetGameObject().GetComponent<Platform::UI::Image>())
        image->color = color;
    // The caption is expected on the button's first child; a button without one only has its
    // picture tinted.
    if (Platform::Transform* first = button->GetGameObject().GetTransform().GetChild(0))
        if (auto* label = first->GetGameObject().GetComponent<Platform::UI::Text>())
            label->color = color;
}

void InventoryUI::ClearWidgets() {
    // The cells are switched off once the new list is known (HideUnused): a cell that shows a stack again
    // stays on, so an update of a long list does not switch every cell off and on.
    for (const auto& cell : itemWidgets_)
        if (cell)
            Log::Info("clear widget");
    // The pool still refers to the cells, so nothing is destroyed. Emptying this list makes
    // TakeCell start again at the pool's first cell.
    itemWidgets_.clear();
    SelectedItem() = nullptr;
    // The details panel is shown or hidden once the new list is built.
}

void InventoryUI::OnSelectedCategory(std::int32_t category) {
    ClearWidgets();
    currentCategory = category;
    Tint(RecentCategoryBtn.Get(), category == Recent);
    // Recent is -1 and matches no index, so with Recent chosen all of these turn white.
    for (std::size_t i = 0; i < CategoryButtons.size(); ++i)
        Tint(CategoryButtons[i].Get(), static_cast<std::int32_t>(i) == category);
    // Null means no list has arrived yet. An empty list takes the normal path instead, where
    // CreateItemWidgets hides the details panel.
    if (!Items) {
        HideUnused();
        if (auto* panel = itemDetailsPanel.Get())
            panel->SetActive(false);
        return;
    }
    ItemList list;
    // Null entries are dropped here, because the sort and the cell code below dereference each
    // pointer unchecked.
    for (const ItemPtr& item : *Items) {
        if (!item)
            continue;
        if (category == Recent) {
            list.push_back(item);
        } else if (const auto conf = item->Config();
                   conf && static_cast<std::int32_t>(conf->ItemType) == category) {
            list.push_back(item);
        }
    }
    // Only Recent is sorted; a category keeps the store's order. Creation times 5, 9, 5 come out
    // as 9, then the two 5s in the order they had.
    if (category == Recent)
        std::ranges::stable_sort(list,
                                 [](const ItemPtr& a, const ItemPtr& b) { return a->Created > b->Created; });
    CreateItemWidgets(list);
    ScreenBuild::RestartAll(scrollTweens_);
}

// With three cells in use this asks for pool index 3. The caller has to add the cell to
// itemWidgets_ before calling again, or it would get the same cell twice.
InventoryItem* InventoryUI::TakeCell() {
    return TakePooledCell(itemWidgetPool_, itemWidgets_.size(), Container.Get(), ItemTemplate, "inventory",
                          "item cell");
}

void InventoryUI::CreateItemWidgets(const ItemList& list) {
    Log::Info("Create Item Widget {}", list.size());
    // Destroyed cells leave the pool before the first TakeCell, so that pool indexes and list
    // positions count the same live cells.
    std::erase_if(itemWidgetPool_, [](const auto& cell) { return !cell; });
    for (const ItemPtr& item : list) {
        InventoryItem* cell = TakeCell();
        // If no cell can be made the list is cut short, but the steps after the loop still run for
        // the cells already filled.
        if (!cell)
            break;
        // The cell's callback holds a Ref instead of a bare pointer, so a tap that arrives after
        // the screen is destroyed does nothing.
        cell->Init(item, [self = Platform::Ref<InventoryUI>(this)](InventoryItem& chosen) {
            if (!self)
                return;
            self->OnItemSelected(chosen);
        });
        cell->GetGameObject().SetActive(true);
        if (Platform::UI::Image* icon = cell->Icon.Get())
            spriteAssetReferences_.LoadSprite(*this, UIUtils::ItemSpriteAddress(item->ItemId), *icon);
        itemWidgets_.emplace_back(cell);
    }
    HideUnused();
    if (auto* panel = itemDetailsPanel.Get())
        panel->SetActive(!itemWidgets_.empty());
    // Calls Select directly, since this choice is not a tap and should make no click sound.
    if (!itemWidgets_.empty())
        if (InventoryItem* first = itemWidgets_.front().Get())
            Select(*first);
}

// Correct only once itemWidgets_ holds the whole new list: with 8 pooled cells and 5 in use, it
// switches off indexes 5, 6 and 7.
void InventoryUI::HideUnused() {
    for (std::size_t i = itemWidgets_.size(); i < itemWidgetPool_.size(); ++i)
        if (InventoryItem* cell = itemWidgetPool_[i].Get())
            cell->GetGameObject().SetActive(false);
}

void InventoryUI::OnItemSelected(InventoryItem& cell) {
    Select(cell);
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void InventoryUI::Select(InventoryItem& cell) {
    for (const auto& other : itemWidgets_)
        if (InventoryItem* c = other.Get())
            c->SetActive(false);
    cell.SetActive(true);
    // Set before the null test, so a cell without data clears the choice and OnUse then does
    // nothing.
    SelectedItem() = cell.Data;
    if (!cell.Data)
        return;
    const auto conf = cell.Data->Config();
    // Without a configuration the stack's own number builds the text keys, so item 12 looks up
    // "item_name_12" and "item_descr_12".
    const std::int32_t id = conf ? conf->Id : cell.Data->ItemId;
    if (auto* title = SelectedTitle.Get())
        title->SetText(Platform::Localization::Get(fmt::format("item_name_{}", id)));
    if (auto* description = SelectedDescription.Get())
        description->SetText(Platform::Localization::Get(fmt::format("item_descr_{}", id)));
    if (auto* rarity = SelectedRarity.Get()) {
        // Without a configuration the text is emptied, so the colour left from the previous stack
        // does not show.
        rarity->SetText(conf ? std::string(RarityName(conf->Rarity)) : std::string());
        if (conf)
            rarity->color = Data::RarityColorData::GetRarityColor(conf->Rarity);
    }
    const bool nft = conf && conf->IsNft;
    const bool inBattle = BattleManager::instance() != nullptr;
    // In a battle the battle's rules decide, token or not: a token item cannot be redeemed from there.
    bool usable = conf && CanUse(static_cast<std::int32_t>(conf->ItemType));
    std::string label = UseText;
    // CanUse is false for the token type outside battles, so a token item takes its answer from
    // IsConvertable instead. In a battle it keeps UseText and the result of CanUse.
    if (nft && !inBattle) {
        label = RedeemText;
        usable = conf->IsConvertable;
    }
    if (auto* text = SelectedButtonText.Get())
        text->SetText(label);
    if (auto* info = RedeemInfoObj.Get())
        info->SetActive(nft);
    if (auto* use = SelectedUse.Get()) {
        // OnUse relies on this flag: it acts on whatever stack is chosen without asking CanUse
        // again.
        use->interactable = usable;
        if (auto* image = use->GetGameObject().GetComponent<Platform::UI::Image>())
            image->color = usable ? HighlightColor : kWhite;
    }
    if (auto* icon = SelectedIcon.Get())
        spriteAssetReferences_.LoadSprite(*this, UIUtils::ItemSpriteAddress(cell.Data->ItemId), *icon);
    ScreenBuild::RestartAll(detailsTweens_);
}

void InventoryUI::OnUse() {
    // A copy rather than the reference, so the stack stays alive here even if the slot is cleared
    // during the calls below.
    const ItemPtr item = SelectedItem();
    if (!item)
        return;
    Log::Info("use item: {}", Log::OneLine(item->Id.value_or("")));
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
    // Tested before the token case, in line with Select: in a battle a token item goes to the
    // battle and does not open its web page.
    if (BattleManager* battle = BattleManager::instance()) {
        battle->UseItem(item);
        OnClose();
        return;
    }
    const auto conf = item->Config();
    if (conf && conf->IsNft) {
        Platform::Application::OpenURL(Data::WebSiteSettings::Current().ItemClaimPage(item->Id.value_or("")));
        return;
    }
    // The inventory stays open underneath, and SelectedItem keeps the chosen stack.
    if (auto* scenes = Shell::Scenes())
        scenes->LoadOverlayScene(std::string(MonstersScene), 0.0f);
}

void InventoryUI::OnDiamonds() {
    Platform::Application::OpenURL(Data::WebSiteSettings::Current().DiamondsPage());
}

void InventoryUI::OnClose() {
    // A second tap during the exit tweens would start a second CloseCR and unload the scene twice.
    // The flag is not reset, as the screen is on its way out.
    if (closing_)
        return;
    closing_ = true;
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(false);
    ScreenBuild::RestartAll(exitTweens_);
    // On the game manager: the wait outlives this screen's scene, which the routine unloads.
    Shell::RunOnGame(CloseCR(this));
    if (auto* audio = Shell::Audio())
        audio->PlayInventoryTransition(false);
}

// The Ref is unnamed because nothing of the screen is used after the wait; the routine works
// through Shell alone.
Platform::Routine InventoryUI::CloseCR(Platform::Ref<InventoryUI>) {
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (auto* scenes = Shell::Scenes())
        scenes->UnLoadOverlayScene(std::string(Data::SceneData::INVENTORY), 0.0f);
    // Fetched after the wait, so the choice between battle menus and HUD follows the state at that
    // moment.
    auto* ui = Shell::WorldUI();
    if (ui && ui->InBattle()) {
        if (BattleManager* battle = BattleManager::instance())
            battle->ShowBattleUI();
    } else if (ui) {
        ui->EnableHUDUI(true);
    }
}

}  // namespace Harrowlane::Core::UI
