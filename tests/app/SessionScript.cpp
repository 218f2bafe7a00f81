// The steps of the session (Session.h), in the order a player takes them.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/PlayerData.h"
#include "backend/data/QuestData.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "battle/controller/BattleManager.h"
#include "battle/menus/MonsterSwapUI.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/DialogueUI.h"
#include "screens/HUDUI.h"
#include "screens/InventoryUI.h"
#include "screens/QuestScreen.h"
#include "screens/SeasonPassUI.h"
#include "screens/SettingsUI.h"
#include "screens/ShopItem.h"
#include "screens/ShopUI.h"
#include "screens/monsters/LevelUpItemWidget.h"
#include "screens/monsters/MonstersLevelUpUI.h"
#include "screens/monsters/MonstersUI.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/UIManager.h"
#include "shell/startup/MainMenuUI.h"
#include "tests/app/Session.h"
#include "tools/sandbox/SandboxBattle.h"

namespace SessionTest {

namespace {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::Battle::BattleManager;
using Harrowlane::Core::Managers::GameManager;
namespace UI = Harrowlane::Core::UI;

// Searches the scene afresh on each call, so a condition polled over many frames sees the screen
// that is there now rather than a pointer kept from before. The callers' null tests stand for "not
// open yet" or "gone".
template <class T>
T* Find() {
    return Platform::FindObjectOfType<T>();
}

// Being interactable alone is not enough: the Play button must also be active in the hierarchy.
// The same test serves the first arrival at the menu and the return from its settings.
bool MenuReady() {
    auto* menu = Find<UI::MainMenuUI>();
    return menu && menu->PlayButton && menu->PlayButton->interactable &&
           menu->PlayButton->GetGameObject().ActiveInHierarchy();
}

// The HUD shows and nothing covers the world: its buttons take taps.
bool HudUp() {
    auto* hud = Find<HUDUI>();
    GameManager* game = GameManager::Find();
    return hud && hud->IsShown() && game && !game->UIManager->IsUIOverlayed();
}

// The -1 for a missing player is below every real balance. A caller that waits for a drop must
// therefore rule it out, as Purchase does with Coins() >= 0; otherwise going from 500 to -1 would
// pass as a payment.
std::int32_t Coins() {
    const auto& player = Backend::Server::Store()->Player();
    return player ? player->Coins : -1;
}

// A menu screen's close button, then the HUD back.
bool CloseToHud(Session& s, const std::string& button = "CloseButton") {
    // The tap alone does not end a step. The next one starts by tapping a HUD button, so the HUD
    // has to be shown and uncovered first.
    return s.Tap(button) && s.Until(HudUp, "the HUD back after " + button);
}

// Boot, login and download all fall within this single wait, hence the limit of 3000, which only
// Play shares.
bool ToTheMenu(Session& s) {
    s.Boot();
    return s.Until(MenuReady, "the main menu's proposal", 3000);
}

bool MenuSettings(Session& s) {
    // MenuReady looks at nothing but the Play button, so the last wait also asks that the Settings
    // scene be unloaded. SessionTest reads Settings.dat and prefs.json once this step has ended.
    return s.Tap("SettingsButton") &&
           s.Until([] { return Find<UI::SettingsUI>() != nullptr; }, "the settings") && s.Seconds(0.5) &&
           s.Tap("ExitSettings") &&
           s.Until([] { return !Session::Loaded("Settings") && MenuReady(); }, "the main menu again");
}

bool Play(Session& s) {
    // SessionTest also runs this step by itself, after a disconnection has brought the client back
    // to the main menu, so it may rely on nothing but a ready menu.
    return s.Tap("PlayButton") &&
           s.Until([&] { return s.InTheRoom() && Session::Shown("MapButton"); }, "the room", 3000) &&
           s.Uncovered() && s.Until(HudUp, "the HUD");
}

bool WalkToTheKeeper(Session& s) {
    // The target is a function, so the keeper's position is read anew whenever it is asked for,
    // and nullopt stands for a keeper that is not in the scene yet. Arrival is judged by the
    // interaction button showing, not by a distance, because that button is what the next step
    // taps.
    return s.Steer(
        []() -> std::optional<glm::vec3> {
            Platform::GameObject* keeper = Platform::GameObject::Find("Keeper");
            if (!keeper)
                return std::nullopt;
            return keeper->GetTransform().Position();
        },
        [] { return Session::Shown("InteractionButton_keeper"); }, "to the keeper");
}

// The greeting, its next page, the shop's answer and the last line, which opens the keeper's shop.
bool DialogueIntoTheShop(Session& s) {
    if (!s.Tap("InteractionButton_keeper"))
        return false;
    // Builds a condition that holds once a page is open, has finished typing and begins with the
    // given words. The inner lambda copies the pointer, since it outlives this call; the string
    // literals passed in last as long as the program.
    auto typed = [](const char* starts) {
        return [starts] {
            auto* box = Find<DialogueUI>();
            return box && box->Page() && !box->IsTyping() && box->DialogText->text().starts_with(starts);
        };
    };
    // DialogueMsgButton is tapped three times, so the button cannot tell the pages apart. Each tap
    // first waits for a fully typed page, and the answer is tapped only when DialogOption1 shows.
    return s.Until(typed("Welcome"), "the keeper's greeting") && s.Tap("DialogueMsgButton") &&
           s.Until(typed(""), "the greeting's next page") && s.Tap("DialogueMsgButton") &&
           s.Until([] { return Session::Shown("DialogOption1"); }, "the answers") && s.Tap("DialogOption1") &&
           s.Until(typed("Have"), "the shop's answer") && s.Tap("DialogueMsgButton") &&
           s.Until(
               [] {
                   // The shop object alone does not suffice: Purchase begins by tapping OfferCell,
                   // so a cell must be shown too. The shop stays open for that step, which closes
                   // it.
                   auto* shop = Find<UI::Shop::ShopUI>();
                   return shop && Session::Shown("OfferCell");
               },
               "the keeper's offers");
}

bool Purchase(Session& s) {
    // Read before the first tap. Any fall below this balance proves the purchase, say from 500 to
    // 480, so the step need not know the price.
    const std::int32_t before = Coins();
    return s.Seconds(0.5) && s.Tap("OfferCell") && s.Tap("AmountUp") && s.Tap("ConfirmButton") &&
           s.Until([&] { return Coins() >= 0 && Coins() < before; }, "the coins paid") && CloseToHud(s);
}

bool LevelUp(Session& s) {
    if (!s.Tap("MonstersButton") ||
        !s.Until([] { return UI::MonstersUI::Instance() != nullptr; }, "the monster screen"))
        return false;
    auto cards = UI::MonstersUI::Instance()->Cards();
    // Calling front() on an empty list is undefined, so this case ends the step with its own
    // message.
    if (cards.empty())
        return s.Fail("no monster card");
    if (!s.TapObject(&cards.front()->GetGameObject(), "the first card") || !s.Tap("OpenLevelUp"))
        return false;
    auto* view = Find<UI::MonstersLevelUpUI>();
    if (!view)
        return s.Fail("no level-up view");
    // The wait for the gains spans many frames in which the view may go away, so it tests this
    // reference before each use instead of trusting the plain pointer.
    const Platform::Ref<UI::MonstersLevelUpUI> levelUp(view);
    // The small tome, of the collection's own experience items.
    Platform::GameObject* tome = nullptr;
    // Cells without an item are passed over. If none matches, tome stays null and goes to
    // TapObject as such.
    for (auto* cell : view->ItemContainer->GetComponentsInChildren<UI::LevelUpItemWidget>(false))
        if (cell->ItemConf && cell->ItemConf->Id == 101)
            tome = &cell->GetGameObject();
    // Here the -1 needs no extra guard, because the wait is for a rise: with 40 before, a closed
    // screen gives -1, which is not above 40.
    auto xp = [] {
        UI::MonstersUI* screen = UI::MonstersUI::Instance();
        auto monster = screen ? screen->CurrentMonster() : nullptr;
        return monster ? monster->Xp : -1;
    };
    const std::int32_t before = xp();
    // The gained experience is awaited before the view's own state, since a view that has not
    // begun its work is neither pending nor counting down. Only then do the two taps leave the
    // level-up view and the monster screen.
    return s.TapObject(tome, "the small tome") && s.Tap("PlusButton") && s.Tap("PlusButton") &&
           s.Tap("ConfirmButton") && s.Until([&] { return xp() > before; }, "the experience gained") &&
           s.Until([&] { return levelUp && !levelUp->IsPending() && !levelUp->IsCountingDown(); },
                   "the gains counted") &&
           s.Tap("BackButton") && s.Tap("CloseButton") &&
           s.Until([] { return UI::MonstersUI::Instance() == nullptr && HudUp(); },
                   "the HUD after the monsters");
}

bool Token(Session& s) {
    if (!s.Tap("InventoryButton") ||
        !s.Until([] { return Find<UI::InventoryUI>() != nullptr; }, "the inventory") || !s.Seconds(0.5) ||
        !s.Tap("CategoryButton9"))
        return false;
    auto* inventory = Find<UI::InventoryUI>();
    if (!inventory)
        return s.Fail("no inventory");
    Platform::GameObject* cell = nullptr;
    // Id is optional, so it is compared with an optional string and an item without an id simply
    // does not match. Widgets without data are skipped.
    for (const auto& widget : inventory->ItemWidgets())
        if (widget && widget->Data && widget->Data->Id == std::optional<std::string>("NFT1001"))
            cell = &widget->GetGameObject();
    return s.TapObject(cell, "the token's cell") &&
           s.Until(
               [] {
                   // UseButton is tapped only once the selection has become the token, so the use
                   // cannot fall on another item.
                   return UI::InventoryUI::SelectedItem() && UI::InventoryUI::SelectedItem()->Id == "NFT1001";
               },
               "the token chosen") &&
           s.Tap("UseButton") && CloseToHud(s);
}

bool SeasonClaim(Session& s) {
    // Null covers both a missing screen and a screen without data. Asking again at each poll lets
    // the claim wait see data that arrived after the tap.
    auto pass = [] {
        auto* ui = Find<SeasonPassUI>();
        return ui ? ui->Data() : nullptr;
    };
    return s.Tap("SeasonPassButton") && s.Until([&] { return pass() != nullptr; }, "the season pass") &&
           s.Seconds(0.5) && s.TapIn("Tier0", "ClaimBtn") &&
           s.Until(
               [&] {
                   auto p = pass();
                   return p && std::ranges::find(p->Claimed, 0) != p->Claimed.end();
               },
               "tier 0 claimed") &&
           CloseToHud(s);
}

bool QuestClaim(Session& s) {
    auto daily = [] {
        for (const auto& quest : *Backend::Server::Store()->Quests())
            if (quest && quest->Id == "sandbox-daily-1")
                return quest;
        // Both returns of the lambda must have the same type for it to be deduced, so the missing
        // quest is an empty shared_ptr and not a bare nullptr.
        return std::shared_ptr<D::QuestData>();
    };
    if (!s.Tap("QuestButton") ||
        !s.Until([] { return Find<QuestScreen>() != nullptr; }, "the quest journal") || !s.Seconds(0.5))
        return false;
    Platform::GameObject* row = nullptr;
    for (const auto& widget : Find<QuestScreen>()->QuestWidgets())
        if (widget && widget->Data && widget->Data->Id == "sandbox-daily-1")
            row = &widget->GetGameObject();
    return s.TapObject(row, "the completed quest") && s.Tap("ClaimRewardsButton") &&
           s.Until(
               [&] {
                   // The claim shows in the store as the same id no longer being completed. A
                   // quest that has left the list does not satisfy this.
                   auto quest = daily();
                   return quest && !quest->IsCompleted();
               },
               "the quest claimed") &&
           CloseToHud(s);
}

bool Settings(Session& s) {
    if (!s.Tap("SettingsButton") ||
        !s.Until([] { return Find<UI::SettingsUI>() != nullptr; }, "the settings") || !s.Seconds(0.5))
        return false;
    // Index 1 is the second entry of each list. SessionTest later expects these choices on disk as
    // "French" and IsJoystickLeft false.
    if (!s.Choose("LanguageDropdown", 1) || !s.Choose("JoystickDropdown", 1) || !s.Tap("SoundTab"))
        return false;
    Platform::GameObject* slider = Platform::GameObject::Find("MusicVolumeSlider");
    auto* rect = slider ? slider->GetComponent<Platform::UI::RectTransform>() : nullptr;
    if (!rect)
        return s.Fail("no music volume");
    const Platform::Rect track = rect->ScreenRect();
    // A quarter along the track and halfway up it: with x 100 and width 200 the tap lands at x
    // 150. SessionTest expects a volume of 0.25, give or take 0.05.
    return s.TapAt({track.x + track.width / 4, track.y + track.height / 2}) && CloseToHud(s, "ExitSettings");
}

// Frames until the battle asks for a slot's action.
bool Asks(Session& s, int slot) {
    // All the conditions must hold in the same frame: the battle waits for the player, for this
    // very slot, and no playback is running. Slot 0 opens a round and slot 1 follows it.
    return s.Until(
        [slot] {
            BattleManager* b = BattleManager::instance();
            return b && b->waitingForPlayerAction && b->currentSlot == slot && !b->InPlayback();
        },
        "the battle to ask slot " + std::to_string(slot), 600);
}

bool Tackle(Session& s) {
    BattleManager* b = BattleManager::instance();
    // The null test comes first, so a battle that has gone ends the chain before its monsters are
    // touched. The ability is chosen before its target is tapped.
    return b && s.Tap("AbilityButton") && s.Tap("Ability1") && s.TapModel(*b->OtherMonsters[0]);
}

bool Battle(Session& s) {
    const auto& e = s.sandbox.Options().World.EncounterPos;
    const glm::vec3 encounter{e.X, e.Y, e.Z};
    if (!s.Steer([&] { return std::optional<glm::vec3>(encounter); },
                 [] { return BattleManager::instance() != nullptr; }, "to the encounter", 900))
        return false;
    // The question for slot 0 may come before the wild monster's model exists, and Tackle taps
    // that model, so both are awaited.
    if (!Asks(s, 0) ||
        !s.Until(
            [] {
                BattleManager* b = BattleManager::instance();
                return b && b->OtherMonsters[0]->monsterObj;
            },
            "the wild monster's model") ||
        !s.Uncovered())
        return false;
    // Round 1: an ability, then a swap.
    if (!Tackle(s) || !Asks(s, 1) || !s.Tap("SwapButton") || !s.Seconds(0.6) || !s.Tap("ChooseButton"))
        return false;
    // Round 2: a potion on the tapped first monster, then the ability.
    if (!Asks(s, 0) || !s.Tap("InventoryButton") ||
        !s.Until([] { return Find<UI::InventoryUI>() != nullptr; }, "the battle's inventory") ||
        !s.Seconds(0.6))
        return false;
    Platform::GameObject* potion = nullptr;
    for (const auto& widget : Find<UI::InventoryUI>()->ItemWidgets())
        if (widget && widget->Data && widget->Data->Id == std::optional<std::string>("stack-potion"))
            potion = &widget->GetGameObject();
    BattleManager* b = BattleManager::instance();
    // The potion is slot 0's action and the ability slot 1's. The inventory must be gone before
    // the tap on the monster's model, which picks who gets the potion.
    if (!b || !s.TapObject(potion, "the potion") || !s.Tap("UseButton") ||
        !s.Until([] { return Find<UI::InventoryUI>() == nullptr; }, "the inventory gone") ||
        !s.Seconds(0.5) || !s.TapModel(*b->MyMonsters[0]) || !Asks(s, 1) || !Tackle(s))
        return false;
    // Then the ability until the wild monster is down.
    for (int round = 0; round < 6; ++round) {
        // Either outcome ends the wait, because the previous round may have finished the wild
        // monster; waiting for slot 0 alone would then run into the limit.
        if (!s.Until(
                [] {
                    BattleManager* b = BattleManager::instance();
                    return b && (b->IsResultShown() ||
                                 (b->waitingForPlayerAction && b->currentSlot == 0 && !b->InPlayback()));
                },
                "the next round or the result", 600))
            return false;
        if (BattleManager::instance()->IsResultShown())
            break;
        if (!Tackle(s) || !Asks(s, 1) || !Tackle(s))
            return false;
    }
    // After a break this holds at once. After six full rounds, twelve abilities, it gives the last
    // one time to bring the result.
    return s.Until([] { return BattleManager::instance() && BattleManager::instance()->IsResultShown(); },
                   "the result") &&
           s.Seconds(2) && s.Tap("ResultClose") &&
           s.Until([&] { return BattleManager::instance() == nullptr && s.InTheRoom(); }, "the room again",
                   900) &&
           s.Uncovered() && s.Until(HudUp, "the HUD after the battle");
}

bool Challenge(Session&) {
    // CHALLENGE STEP: the challenge to the wanderer and its answer go here once the sandbox's wanderer
    // answers challenges.
    return true;
}

bool RoomChange(Session& s) {
    // The change is made on the sandbox server's side, not by a tap, so the client has to follow
    // it. SetRoom comes before the wait because InTheRoom is asked about the new room.
    s.sandbox.GameLogic().Battle()->Room().ChangeRoom(kSecondRoom, {0, 0, 0});
    s.SetRoom(kSecondRoom);
    return s.Until([&] { return s.InTheRoom(); }, "the second room", 900) && s.Uncovered() &&
           s.Until(HudUp, "the HUD in the second room");
}

}  // namespace

const std::vector<Step>& Script() {
    // SessionTest depends on these names and positions: it matches "the main menu's settings"
    // exactly and "the settings" as a prefix, and runs entry 2, Play, alone. Most steps start and
    // end with the HUD up, but the dialogue leaves the shop open for the purchase, so those two
    // stay together. A step that changes what the server sends also changes kSessionMessages
    // there.
    static const std::vector<Step> steps{
        {"boot, login and download to the main menu", ToTheMenu},
        {"the main menu's settings", MenuSettings},
        {"Play into the room", Play},
        {"walk to the keeper", WalkToTheKeeper},
        {"the keeper's dialogue into its shop", DialogueIntoTheShop},
        {"a purchase", Purchase},
        {"the monsters: a level-up", LevelUp},
        {"the inventory: a token", Token},
        {"the season pass: a claim", SeasonClaim},
        {"the quest journal: a claim", QuestClaim},
        {"the settings: language, joystick, volume", Settings},
        {"a wild battle", Battle},
        {"a challenge to the wanderer", Challenge},
        {"a room change", RoomChange},
    };
    return steps;
}

}  // namespace SessionTest
