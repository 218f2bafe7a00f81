#pragma once
// The in-world HUD of the "ingame" overlay: the menu buttons (settings, season pass, inventory, shop,
// quests, exit to the menu) on hudPanel, the on-screen joystick with its sprint button, bound to the
// local avatar and placed for left- or right-handed play, the treasure-hunt map it carries, a one-time
// introduction popup, and the pickup toasts under ItemContainer.
//
// Lifecycle. Init (the world UI stands) binds the joystick to the local avatar's controller (an avatar
// bound later takes it by itself), shows the HUD and places the joystick by the settings. Without a game
// manager, a local avatar or a joystick, Init binds nothing. Clear hides the HUD, clears the map and lets
// go of the joystick (it reads (0, 0) from the next frame).
//
// Showing and hiding (EnableUI). A show switches hudPanel on at once, restarts the "OnEnter" tweens and
// starts a replay of the item toasts queued during a battle; a hide restarts the "OnExit" tweens and
// switches hudPanel off after the screens' transition time. A show cancels a pending hide. The joystick
// and the sprint button follow at once either way.
//
// Menu buttons. Each hides the HUD, asks for its screen as an overlay 0.5 s later and marks the world
// covered (the shop first names the "default" shop, and it and the quests play the click sound). While the
// HUD is hidden or hiding the buttons do nothing: one tap opens one screen, and a second screen cannot
// open under the first, whose close would show the HUD over it. A screen that does not come up (its
// load failed) brings the HUD back and uncovers the world, with a warning; a show or a clear of the HUD
// before then ends the press. The load runs on the HUD, so it goes with the world UI.
//
// Toasts. While enabled with a socket, it listens to the data store's item and coin gains. A coin gain
// toasts "Coins x{amount}" only while hudPanel is on (a gain under a menu screen is dropped). An item
// gain toasts its translated name and amount, or during a battle is queued; every show replays the queue,
// one toast each 0.5 s, stopping when a battle starts (what is left waits for the next show). The HUD's
// icons come through its own sprite table, released when it becomes inactive.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "backend/data/ItemData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/ui/ScreenBuild.h"
#include "shell/ui/SpriteCache.h"
#include "world/control/MobileInputController.h"

class HUDUI : public Platform::Component, public Harrowlane::Core::Managers::HUDUIControl {
public:
    std::string TypeName() const override { return "HUDUI"; }

    // Anchored positions (canvas units) and anchors of the joystick and the sprint button per side.
    struct Placement {
        glm::vec2 joystickPosition, joystickAnchor, sprintPosition, sprintAnchor;
    };
    static constexpr Placement LeftHanded{{62, 0}, {0, 0}, {-114, 109}, {1, 0}};
    static constexpr Placement RightHanded{{-440, 0}, {1, 0}, {300, 109}, {0, 0}};
    // How long a menu button waits before its screen loads, and the gap between replayed toasts.
    static constexpr float MenuOpenDelay = 0.5f;
    static constexpr float ReplayInterval = 0.5f;
    static constexpr std::string_view CoinsIcon = "Assets/Items/coins.png";
    static constexpr std::string_view DefaultShopId = "default";

    void UpdateJoystick(bool isLeft) override;
    void Init() override;
    // Hides the HUD, clears the treasure-hunt map and centres the joystick.
    void Clear() override;
    void EnableUI(bool enable) override;
    // Shown: the last EnableUI showed it (hudPanel may still be fading in). Hidden or hiding: false.
    bool IsShown() const { return shown_; }

    // The menu buttons' handlers (their buttons call them while the HUD is shown).
    void OnSettingsClicked();
    void OnSeasonPassClicked();
    void OnInventoryClicked();
    void OnShopClicked();
    void OnQuestClicked();
    void OnExitToMenuClicked();
    void OnCloseIntroductionClicked();

    // The toasts for gains from the data store.
    void OnItemAdded(const std::shared_ptr<Backend::Gloamkin::Data::ItemData>& item);
    void OnCoinsAdded(int addedCoins);

    Platform::Ref<Platform::UI::Button> ExitToMenuButton, SettingsButton, QuestButton, SeasonPassButton,
        InventoryButton, ShopButton, CloseIntroductionBtn;
    Platform::Ref<MobileInputController> joystick;
    Platform::Ref<Platform::UI::RectTransform> sprintButton;
    Platform::Ref<Platform::GameObject> hudPanel;
    Platform::Ref<Platform::UI::RectTransform> ItemContainer;
    std::string ItemNotificationTemplate;  // template address of one toast
    Platform::Ref<Platform::GameObject> IntroductionPopup;
    Platform::Ref<TreasureHuntQuest> treasureHunt;
    Harrowlane::Core::Managers::TreasureHuntControl* TreasureHunt() override { return treasureHunt.Get(); }

    // The monsters button: the HUD hides and the monster screen "Monsters" loads 0.5 s later as an
    // overlay over the world UI.
    Platform::Ref<Platform::UI::Button> MonstersButton;
    void OnMonstersClicked();

    // The side last placed: true for the left; true before the first placement, like a new settings
    // record.
    bool IsJoystickLeft() const { return isJoystickLeft_; }
    // Item gains waiting for the next show, in arrival order.
    const std::vector<std::shared_ptr<Backend::Gloamkin::Data::ItemData>>& PendingItemNotifications() const {
        return pending_;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenMenu(std::string_view scene, bool clickSound, bool shop);
    static Platform::Routine OpenMenuRoutine(Platform::Ref<HUDUI> self, std::string scene,
                                             std::uint64_t ticket);
    static Platform::Routine HideLater(Platform::Ref<HUDUI> self, float delay);
    static Platform::Routine ShowPendingItemNotifications(Platform::Ref<HUDUI> self);
    void ShowItem(const std::shared_ptr<Backend::Gloamkin::Data::ItemData>& item);
    // A toast under ItemContainer with its label, or null without a container or template.
    class ItemNotificationUI* NewToast(const std::string& label);

    bool isJoystickLeft_ = true;
    bool shown_ = false;
    std::uint64_t menuTicket_ = 0;  // the menu press waiting for its screen; a show or a clear ends it
    Platform::RoutineHandle timedEnable_;
    Harrowlane::Core::UI::ScreenBuild::TweenRefs entryTweens_, exitTweens_;
    std::vector<std::shared_ptr<Backend::Gloamkin::Data::ItemData>> pending_;
    Harrowlane::Core::UI::SpriteCache sprites_;
    Platform::Subscriptions subs_;
};
