/*
 * Runs the HUD: it opens menu screens, shows and hides the buttons and the movement controls, and
 * announces gained items and coins as toasts. EnableUI is the centre; it flips shown_ at once,
 * while the panel itself goes off only after the exit transition. A menu press hides the HUD and
 * starts loading a screen under a ticket, and a later show or clear makes that ticket stale, so a
 * late load cannot change the HUD. Items gained in battle wait in pending_ and are replayed when
 * the HUD is shown again.
 */
#include "screens/HUDUI.h"

#include <fmt/format.h>

#include "backend/data/config/ItemConf.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/i18n/Localization.h"
#include "screens/ItemNotificationUI.h"
#include "shell/Shell.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/data/SceneData.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/UIUtils.h"
#include "world/room/PlayerController.h"

namespace Shell = Harrowlane::Core::Shell;
namespace ScreenBuild = Harrowlane::Core::UI::ScreenBuild;
using Harrowlane::Core::Data::SceneData;
using Harrowlane::Core::Managers::GameManager;
using ItemPtr = std::shared_ptr<Backend::Gloamkin::Data::ItemData>;

namespace {

// Equal minimum and maximum anchors pin the control to one point of its parent, and the position
// is then an offset from that point.
void Place(Platform::UI::RectTransform& rect, glm::vec2 position, glm::vec2 anchor) {
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
}

// Without a world UI this is false, so items are announced at once and not queued.
bool InBattle() {
    const auto* ui = Shell::WorldUI();
    return ui && ui->InBattle();
}

// "Assets/Items/item_<id>.png": the id in lower case without spaces, as the content names the icons.
std::string ItemIconAddress(int itemId) {
    return Harrowlane::Core::UI::UIUtils::ItemSpriteAddress(itemId);
}

}  // namespace

// The tweens are gathered once by id; EnableUI restarts these lists, so a tween added afterwards
// would not play.
void HUDUI::Awake() {
    entryTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnExit");
}

void HUDUI::OnEnable() {
    // The menu buttons: which button opens what is one table, so the handlers cannot drift apart.
    struct Wire {
        // Pointers to members let the table be a compile-time constant shared by all instances;
        // the loop below applies it to this one.
        Platform::Ref<Platform::UI::Button> HUDUI::*button;
        void (HUDUI::*handler)();
    };
    static constexpr Wire wires[] = {
        {&HUDUI::SettingsButton, &HUDUI::OnSettingsClicked},
        {&HUDUI::SeasonPassButton, &HUDUI::OnSeasonPassClicked},
        {&HUDUI::InventoryButton, &HUDUI::OnInventoryClicked},
        {&HUDUI::ShopButton, &HUDUI::OnShopClicked},
        {&HUDUI::QuestButton, &HUDUI::OnQuestClicked},
        {&HUDUI::MonstersButton, &HUDUI::OnMonstersClicked},
        {&HUDUI::ExitToMenuButton, &HUDUI::OnExitToMenuClicked},
        {&HUDUI::CloseIntroductionBtn, &HUDUI::OnCloseIntroductionClicked},
    };
    for (const Wire& wire : wires)
        if (Platform::UI::Button* button = (this->*wire.button).Get())
            subs_ += button->onClick.Subscribe([this, handler = wire.handler] { (this->*handler)(); });

    // Without a socket the HUD runs without a backend: nothing to announce.
    if (Backend::Server::Socket())
        if (Backend::DataStore* store = Backend::Server::Store()) {
            subs_ += store->OnItemAdded.Subscribe([this](const ItemPtr& item) { OnItemAdded(item); });
            subs_ += store->OnCoinsAdded.Subscribe([this](std::int32_t coins) { OnCoinsAdded(coins); });
        }
}

// The handlers capture this, so they must be dropped here. Queued items stay in pending_ for a
// later show.
void HUDUI::OnDisable() {
    subs_.Clear();
    sprites_.ReleaseAll();
}

// The joystick goes to the local player's character controller, if there is one. Without a
// settings manager the left-handed layout is used.
void HUDUI::Init() {
    if (GameManager* game = GameManager::Find()) {
        auto* local = dynamic_cast<::PlayerController*>(game->PlayerController());
        if (ExampleCharacterController* controller = local ? local->characterController.Get() : nullptr)
            controller->mobileControls = joystick;
    }
    EnableUI(true);
    const GameManager* game = GameManager::Find();
    UpdateJoystick(game && game->SettingsManager ? game->SettingsManager->IsJoystickLeft() : true);
}

void HUDUI::UpdateJoystick(bool isLeft) {
    isJoystickLeft_ = isLeft;
    // Joystick and sprint button take their places from the same record, so they swap sides
    // together.
    const Placement& p = isLeft ? LeftHanded : RightHanded;
    if (MobileInputController* stick = joystick.Get())
        if (auto* rect = stick->GetComponent<Platform::UI::RectTransform>())
            Place(*rect, p.joystickPosition, p.joystickAnchor);
    if (Platform::UI::RectTransform* sprint = sprintButton.Get())
        Place(*sprint, p.sprintPosition, p.sprintAnchor);
}

// The order matters: shown_ changes first, so a second menu press during the fade is already
// refused, and a waiting hide is cancelled before a new one can start.
void HUDUI::EnableUI(bool enable) {
    shown_ = enable;
    if (enable)
        ++menuTicket_;  // a menu press still waiting for its screen is over
    // A show that comes before the hide delay has passed must stop HideLater, or the panel would
    // vanish while shown_ is true.
    if (timedEnable_) {
        StopCoroutine(timedEnable_);
        timedEnable_ = {};
    }
    if (enable) {
        if (Platform::GameObject* panel = hudPanel.Get())
            panel->SetActive(true);
        // Each show may start a replay while an older one still runs; the replay loop copes with
        // others emptying the queue.
        if (GetGameObject().ActiveInHierarchy())
            StartCoroutine(ShowPendingItemNotifications(Platform::Ref<HUDUI>(this)));
        ScreenBuild::RestartAll(entryTweens_);
    } else {
        ScreenBuild::RestartAll(exitTweens_);
        const float delay = Shell::TransitionSeconds();
        Platform::Log::Warning("obj : {} enable:{} delay:{}", Name(), false, delay);
        // The delayed hide needs an active object to run its routine. On an inactive one the panel
        // is switched off at once.
        if (GetGameObject().ActiveInHierarchy())
            timedEnable_ = StartCoroutine(HideLater(Platform::Ref<HUDUI>(this), delay));
        else if (Platform::GameObject* panel = hudPanel.Get())
            panel->SetActive(false);
    }
    // The movement controls follow at once, without waiting for the panel's fade.
    if (MobileInputController* stick = joystick.Get())
        stick->GetGameObject().SetActive(enable);
    if (Platform::UI::RectTransform* sprint = sprintButton.Get())
        sprint->GetGameObject().SetActive(enable);
}

// Static, with a Ref instead of this, because the HUD may be destroyed during the wait. Dropping
// the handle afterwards keeps EnableUI from stopping a routine that is already done.
Platform::Routine HUDUI::HideLater(Platform::Ref<HUDUI> self, float delay) {
    co_await Platform::WaitForSeconds(delay);
    if (!self)
        co_return;
    self->timedEnable_ = {};
    if (Platform::GameObject* panel = self->hudPanel.Get())
        panel->SetActive(false);
}

void HUDUI::Clear() {
    // EnableUI advances the ticket only when showing, so a clear has to do it itself to keep a
    // waiting menu routine from bringing the HUD back.
    ++menuTicket_;
    EnableUI(false);
    if (TreasureHuntQuest* map = treasureHunt.Get())
        map->Clear();
    if (MobileInputController* stick = joystick.Get())
        stick->Clear();
}

// Hiding the HUD first makes shown_ false, so two quick presses open one screen.
void HUDUI::OpenMenu(std::string_view scene, bool clickSound, bool shop) {
    if (!shown_)
        return;  // hidden or hiding: a screen is open or on its way
    EnableUI(false);
    // Set before loading starts, replacing a shop id that an earlier opening may have left in the
    // store.
    if (shop)
        if (Backend::DataStore* store = Backend::Server::Store())
            store->OpenShopId = std::string(DefaultShopId);
    // The routine gets the new ticket value. If it is 5 and the HUD is shown meanwhile,
    // menuTicket_ becomes 6 and the routine gives up after its load.
    if (Shell::Scenes() && GetGameObject().ActiveInHierarchy())
        StartCoroutine(OpenMenuRoutine(Platform::Ref<HUDUI>(this), std::string(scene), ++menuTicket_));
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(true);
    if (clickSound)
        if (auto* audio = Shell::Audio())
            audio->PlayButtonClick();
}

Platform::Routine HUDUI::OpenMenuRoutine(Platform::Ref<HUDUI> self, std::string scene, std::uint64_t ticket) {
    auto* scenes = Shell::Scenes();
    if (!scenes)
        co_return;
    // The temporary shared pointer lives until the co_await finishes, so the scene manager cannot
    // be destroyed in the middle of the load.
    co_await scenes->shared_from_this()->LoadOverlaySceneCR(scene, MenuOpenDelay);
    // Shown again or cleared meanwhile: the press is over, whatever became of its screen.
    if (!self || self->menuTicket_ != ticket)
        co_return;
    const Platform::Scene loaded = Platform::SceneManager::GetSceneByName(scene);
    if (loaded.IsValid() && loaded.IsLoaded())
        co_return;
    // Nothing would ever close a screen that never came, and show the HUD again: the player would stand
    // under a covered world without a button.
    Platform::Log::Warning("Screen {} did not open; the HUD comes back", Platform::Log::OneLine(scene));
    // Undoes both steps of OpenMenu: the hidden HUD and the overlay state of the world UI.
    self->EnableUI(true);
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(false);
}

void HUDUI::OnSettingsClicked() {
    OpenMenu(SceneData::SETTINGS, false, false);
}
void HUDUI::OnSeasonPassClicked() {
    OpenMenu(SceneData::SEASON_PASS, false, false);
}
void HUDUI::OnInventoryClicked() {
    OpenMenu(SceneData::INVENTORY, false, false);
}
void HUDUI::OnShopClicked() {
    OpenMenu(SceneData::STORE, true, true);
}
void HUDUI::OnQuestClicked() {
    OpenMenu(SceneData::QUEST, true, false);
}
void HUDUI::OnMonstersClicked() {
    OpenMenu(SceneData::MONSTERS, false, false);
}

void HUDUI::OnExitToMenuClicked() {
    // The same guard as in OpenMenu, since this path does not go through it; a second press finds
    // shown_ false.
    if (!shown_)
        return;
    EnableUI(false);
    if (GameManager* game = Shell::Game())
        game->ExitGame();
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void HUDUI::OnCloseIntroductionClicked() {
    if (Platform::GameObject* popup = IntroductionPopup.Get())
        popup->SetActive(false);
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

// Returns null when there is no container, no template address or no usable toast. Callers must
// test for it, and they play their sound either way.
ItemNotificationUI* HUDUI::NewToast(const std::string& label) {
    Platform::UI::RectTransform* container = ItemContainer.Get();
    if (!container || ItemNotificationTemplate.empty())
        return nullptr;
    Platform::GameObject* toast =
        Platform::Templates::Instantiate(ItemNotificationTemplate, container->GetTransform());
    auto* ui = toast ? toast->GetComponent<ItemNotificationUI>() : nullptr;
    if (!ui) {
        Platform::Log::Warning("Toast template {} has no ItemNotificationUI", ItemNotificationTemplate);
        // An object without the component is destroyed, so it does not take up room in the toast
        // stack.
        if (toast)
            Platform::Destroy(*toast);
        return nullptr;
    }
    if (Platform::UI::Text* text = ui->itemName.Get())
        text->SetText(label);
    return ui;
}

void HUDUI::OnCoinsAdded(int addedCoins) {
    // The test is on the panel, not on shown_, so coins gained during the exit fade still get a
    // toast.
    const Platform::GameObject* panel = hudPanel.Get();
    if (!panel || !panel->ActiveSelf())
        return;  // under a menu screen or in a battle: the gain is not announced later either
    ItemNotificationUI* toast = NewToast(fmt::format("Coins x{}", addedCoins));
    if (auto* audio = Shell::Audio())
        audio->PlayCoins();
    if (toast && toast->itemIcon)
        Harrowlane::Core::UI::UIUtils::LoadSprite(*this, CoinsIcon, *toast->itemIcon);
}

void HUDUI::OnItemAdded(const ItemPtr& item) {
    if (!item)
        return;
    if (InBattle()) {
        pending_.push_back(item);
        return;
    }
    ShowItem(item);
}

void HUDUI::ShowItem(const ItemPtr& item) {
    const auto conf = item->Config();
    // An item without a config counts as not Potential and gets the large item sound.
    const bool potential = conf && conf->ItemType == Backend::Gloamkin::Data::ItemType::Potential;
    // Item 7 with amount 3 looks up "item_name_7" and shows that name followed by " x3".
    ItemNotificationUI* toast = NewToast(fmt::format(
        "{} x{}", Platform::Localization::Get(fmt::format("item_name_{}", item->ItemId)), item->Amount));
    if (auto* audio = Shell::Audio()) {
        if (potential)
            audio->PlayFlower();
        else
            audio->PlayLargeItem();
    }
    if (toast && toast->itemIcon)
        sprites_.LoadSprite(*this, ItemIconAddress(item->ItemId), *toast->itemIcon);
}

Platform::Routine HUDUI::ShowPendingItemNotifications(Platform::Ref<HUDUI> self) {
    Platform::Log::Warning("ShowPendingItemNotifications ");
    // The condition is checked again after each toast: the loop ends when the HUD is gone, the
    // queue is empty or a battle runs. What is left then waits for the next show.
    while (self && !self->pending_.empty() && !InBattle()) {
        // The wait comes before each toast, the first included, and the HUD may be destroyed or
        // the queue emptied during it.
        co_await Platform::WaitForSeconds(ReplayInterval);
        if (!self)
            co_return;
        Platform::Log::Warning("ShowPendingItemNotifications Show");
        if (self->pending_.empty())
            continue;  // another replay took the last one
        // The item is copied out and erased before OnItemAdded, which may append to the same
        // vector. With A and B queued and a battle just begun, the queue becomes B, A.
        const ItemPtr first = self->pending_.front();
        self->pending_.erase(self->pending_.begin());
        // A battle that started meanwhile queues it again, at the end.
        self->OnItemAdded(first);
    }
}
