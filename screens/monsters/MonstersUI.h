#pragma once
// The monster screen, the menu overlay "Monsters": the player's monsters as cards under three tabs
// (Recent, Squad, Storage), coins and diamonds, a monster's detail page and the views opened from it
// (level-up, potential, abilities, items), and the putting of a monster into the squad.
//
// Lifecycle. Awake publishes Instance(), binds the close, back and diamonds buttons, the tabs' and the
// views' buttons, and collects the tweens ("OnEnter", "OnExit", each tab's "TabAnim", each view's
// "OnViewEnter"). The first frame plays the entry tweens and the open sound. Enabled, it subscribes the
// data store's monster list and player and shows the current tab (the second of Tabs until one is
// chosen); disabled, it drops both and gives back every sprite it loaded.
//
// Cards. The squad tab shows the first four monsters with the big card template, Recent and Storage
// alike every monster after them with the small one, in the store's order. Every new list rebuilds the
// current tab, closes an open view and hides the detail page.
//
// Navigation. A card opens the detail page of its monster (the current monster); a view button opens
// that view over the page. Back leads from a view to the page and from the page to the cards.
//
// Squad replacement. The page's send-to-squad button opens the squad tab with the first other monster
// highlighted; a click on a card moves the highlight; the highlighted big card's replace button sends
// ReplaceSquadMember (the page's monster in, the card's out), its cancel button ends the replacement (back
// to Storage for a monster from storage). With no other monster to swap with, or once the joining monster
// has left the list, the replacement ends with a log line and nothing is sent.
//
// Close plays the exit tweens and the close sound, shows the HUD after the transition and unloads the
// scene, once however often it is tapped. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/data/MonsterData.h"
#include "backend/data/PlayerData.h"
#include "backend/net/DataStore.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/monsters/MonsterWidget.h"
#include "screens/monsters/MonstersEditUI.h"
#include "shell/ui/ScreenBuild.h"
#include "shell/ui/SpriteCache.h"

namespace Harrowlane::Core::UI {

enum class MonsterTab { Recent = 0, Squad = 1, Storage = 2 };
const char* MonsterTabName(MonsterTab tab);

struct TabControl {
    MonsterTab Name = MonsterTab::Recent;
    Platform::Ref<Platform::UI::Button> Button;
    Platform::Ref<Platform::UI::Text> Title;
    Platform::Ref<Platform::GameObject> Panel;
    Platform::Ref<Platform::GameObject> Container;
    ScreenBuild::TweenRefs tabTweens;
};

struct ViewControl {
    std::string Type;
    Platform::Ref<Platform::UI::Button> Button;
    Platform::Ref<Platform::GameObject> Panel;
    ScreenBuild::TweenRefs entryTweens;
};

class MonstersUI : public Platform::Component {
public:
    using MonsterPtr = std::shared_ptr<Backend::Gloamkin::Data::MonsterData>;
    static constexpr std::string_view SceneName = "Monsters";
    static constexpr std::string_view AbilityFolder = "Assets/Effects/Sprites/Ability/";
    static constexpr std::size_t SquadSize = 4;

    std::string TypeName() const override { return "MonstersUI"; }

    // The screen that woke last and is not yet destroyed, or none.
    static MonstersUI* Instance();

    std::string MonsterTemplate, MonsterSmallTemplate;  // template addresses of MonsterWidget cards
    Platform::Ref<Platform::UI::Button> CloseButton, BackButton, DiamondsButton;
    Platform::Ref<Platform::UI::Text> CoinsText, DiamondsText;
    Platform::Ref<MonstersEditUI> MonsterEditUI;
    Platform::Ref<Platform::GameObject> MonsterSelection;
    std::vector<TabControl> Tabs;
    std::vector<ViewControl> Views;
    Platform::UI::Color HighlightColor = Platform::UI::Colors::White;

    // The list as the store held it when it last arrived; the first four are the squad.
    std::vector<MonsterPtr> Monsters;
    // During a squad replacement, the squad member that would leave; none otherwise.
    MonsterPtr SelectedMonster;

    // The store's monster with the current id, else its first monster, looked up on every read.
    MonsterPtr CurrentMonster() const;
    const std::optional<std::string>& CurrentMonsterId() const { return currentMonsterId_; }
    const TabControl* CurrentTab() const { return currentTab_; }
    const ViewControl* CurrentView() const { return currentView_; }
    bool IsReplacing() const { return SelectedMonster != nullptr; }
    Harrowlane::Core::UI::SpriteCache& Sprites() { return sprites_; }

    void Show();
    void OnTabClicked(TabControl& tab);
    void OpenTab(TabControl& tab);
    void OpenView(ViewControl& view);
    void Back();
    void OnMonsterSelected(const MonsterPtr& monster);
    void HighlightMonster(const MonsterPtr& monster);
    void SetHighlight();
    void InitReplace();
    void OnReplace(const MonsterPtr& data);
    void OnCancelReplace();
    void Close();

    // The ability's icon ("Assets/Effects/Sprites/Ability/<name, lower case, no spaces>.png") and any
    // address, through the screen's sprite cache.
    void LoadAbilitySprite(std::string_view name, Platform::UI::Image& imageContainer);
    void LoadSprite(std::string_view path, Platform::UI::Image& imageContainer);

    // The cards under the current tab that are active and not about to be destroyed, in child order.
    std::vector<MonsterWidget*> Cards() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnMonsters(const std::shared_ptr<Backend::DataStore::MonsterList>& monsters);
    void OnPlayerData(const std::shared_ptr<Backend::Gloamkin::Data::PlayerData>& player);
    void ShowCurrency();
    void CloseView();
    void EndReplace();
    bool DetailShown() const;
    TabControl* TabOf(MonsterTab kind);
    static Platform::Routine OnCloseCR();

    TabControl* currentTab_ = nullptr;
    ViewControl* currentView_ = nullptr;
    std::optional<std::string> currentMonsterId_;
    std::optional<std::string> swapInId_;
    bool closing_ = false;
    SpriteCache sprites_;
    ScreenBuild::TweenRefs entryTweens_, exitTweens_;
    Platform::Subscriptions buttons_, store_;
};

}  // namespace Harrowlane::Core::UI
