/*
 * Runs the monster screen: it turns the store's monster list into cards on the current tab and
 * leads from a card to the detail page, from there to a view, and back. Show is the common way to
 * the list; it closes what is open and rebuilds the cards after a tab change or a new list. A set
 * SelectedMonster means a squad replacement is under way, and taps on cards then move the
 * highlight instead of opening the detail page. InitReplace starts that mode, and OnReplace or
 * OnCancelReplace ends it through EndReplace.
 */
#include "screens/monsters/MonstersUI.h"

#include <algorithm>

#include "backend/data/ReplaceSquadMember.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/tween/TweenComponent.h"
#include "screens/monsters/MonsterTexts.h"
#include "shell/Shell.h"
#include "shell/data/WebSiteSettings.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {

namespace D = Backend::Gloamkin::Data;
using Platform::Log;

namespace {

MonstersUI* instance = nullptr;

void SquadSound() {
    if (auto* audio = Shell::Audio())
        audio->PlayClickSquad();
}

void Transition(bool isOpen) {
    if (auto* audio = Shell::Audio())
        audio->PlayMonsterManageTransition(isOpen);
}

}  // namespace

const char* MonsterTabName(MonsterTab tab) {
    switch (tab) {
        case MonsterTab::Recent:
            return "Recent";
        case MonsterTab::Squad:
            return "Squad";
        case MonsterTab::Storage:
            return "Storage";
    }
    return "?";
}

MonstersUI* MonstersUI::Instance() {
    return instance;
}

// Collects the tweens once by id, so the scene must have its panels and tweens in place by now. A
// tab or view without a panel keeps an empty tween list.
void MonstersUI::Awake() {
    instance = this;
    for (TabControl& tab : Tabs)
        if (Platform::GameObject* panel = tab.Panel.Get())
            tab.tabTweens = ScreenBuild::Tweens(*panel, "TabAnim");
    for (ViewControl& view : Views)
        if (Platform::GameObject* panel = view.Panel.Get())
            view.entryTweens = ScreenBuild::Tweens(*panel, "OnViewEnter");
    entryTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnEnter");
    exitTweens_ = ScreenBuild::Tweens(GetGameObject(), "OnExit");
    if (Platform::UI::Button* back = BackButton.Get())
        back->GetGameObject().SetActive(false);
}

void MonstersUI::Start() {
    ScreenBuild::RestartAll(entryTweens_);
    Transition(true);
}

void MonstersUI::OnDestroy() {
    // Clears the pointer just when it still means this screen; if a second one has already woken,
    // its registration survives the first one's destruction.
    if (instance == this)
        instance = nullptr;
}

void MonstersUI::OnEnable() {
    if (auto* b = CloseButton.Get())
        buttons_ += b->onClick.Subscribe([this] { Close(); });
    if (auto* b = BackButton.Get())
        buttons_ += b->onClick.Subscribe([this] { Back(); });
    if (auto* b = DiamondsButton.Get())
        buttons_ += b->onClick.Subscribe(
            [] { Platform::Application::OpenURL(Core::Data::WebSiteSettings::Current().DiamondsPage()); });
    // The handlers capture references to elements of Tabs and Views, so neither vector may grow or
    // be reordered while the screen is subscribed.
    for (TabControl& tab : Tabs)
        if (auto* b = tab.Button.Get())
            buttons_ += b->onClick.Subscribe([this, &tab] { OnTabClicked(tab); });
    for (ViewControl& view : Views)
        if (auto* b = view.Button.Get())
            buttons_ += b->onClick.Subscribe([this, &view] { OpenView(view); });

    if (Backend::DataStore* store = Backend::Server::Store()) {
        store_ += store->OnMonsters.Subscribe([this](const auto& list) { OnMonsters(list); });
        store_ += store->OnPlayerData.Subscribe([this](const auto& player) { OnPlayerData(player); });
        // Takes a copy of the current list, since the subscription above covers later changes. A
        // store without a list, like a missing store, leads to an empty screen and not to stale
        // cards.
        Monsters = store->Monsters() ? *store->Monsters() : std::vector<MonsterPtr>{};
    } else {
        Monsters.clear();
    }
    Show();
}

void MonstersUI::OnDisable() {
    buttons_.Clear();
    store_.Clear();
    sprites_.ReleaseAll();
}

// Looks the monster up by id on each call instead of keeping a pointer, so after an update the
// caller gets the store's present object. Without a store the answer is null.
MonstersUI::MonsterPtr MonstersUI::CurrentMonster() const {
    const Backend::DataStore* store = Backend::Server::Store();
    return store ? store->GetMonster(currentMonsterId_) : nullptr;
}

void MonstersUI::OnMonsters(const std::shared_ptr<Backend::DataStore::MonsterList>& monsters) {
    Monsters = monsters ? *monsters : std::vector<MonsterPtr>{};
    Show();
}

void MonstersUI::OnPlayerData(const std::shared_ptr<D::PlayerData>& player) {
    if (!player)
        return;
    if (auto* coins = CoinsText.Get())
        coins->SetText(std::to_string(player->Coins));
    if (auto* diamonds = DiamondsText.Get())
        diamonds->SetText(std::to_string(player->Diamonds));
}

void MonstersUI::ShowCurrency() {
    const Backend::DataStore* store = Backend::Server::Store();
    if (store && store->Player())
        OnPlayerData(store->Player());
}

TabControl* MonstersUI::TabOf(MonsterTab kind) {
    for (TabControl& tab : Tabs)
        if (tab.Name == kind)
            return &tab;
    return nullptr;
}

// Asks for the page's own active flag, so a hidden parent does not count as a closed page.
bool MonstersUI::DetailShown() const {
    const MonstersEditUI* page = MonsterEditUI.Get();
    return page && page->GetGameObject().ActiveSelf();
}

void MonstersUI::CloseView() {
    // A view left open over a new list would act on whichever monster the store then answers.
    if (!currentView_)
        return;
    if (Platform::GameObject* panel = currentView_->Panel.Get())
        panel->SetActive(false);
    currentView_ = nullptr;
    if (Platform::GameObject* selection = MonsterSelection.Get())
        selection->SetActive(true);
}

void MonstersUI::Show() {
    CloseView();
    if (MonstersEditUI* page = MonsterEditUI.Get())
        page->GetGameObject().SetActive(false);
    // The first call picks the second tab, the squad in the scene's order. The choice is kept
    // afterwards, so a new list from the store redraws the tab the player is on.
    if (!currentTab_) {
        if (Tabs.size() < 2) {
            Log::Warning("Monsters: the screen needs at least two tabs");
            return;
        }
        currentTab_ = &Tabs[1];
    }
    for (TabControl& tab : Tabs) {
        const bool current = &tab == currentTab_;
        if (Platform::GameObject* panel = tab.Panel.Get())
            panel->SetActive(current);
        const Platform::UI::Color colour = current ? HighlightColor : Platform::UI::Colors::White;
        if (auto* button = tab.Button.Get())
            if (auto* face = button->GetGameObject().GetComponent<Platform::UI::Image>())
                face->color = colour;
        if (auto* title = tab.Title.Get())
            title->color = colour;
    }
    ScreenBuild::RestartAll(currentTab_->tabTweens);
    Platform::GameObject* container = currentTab_->Container.Get();
    if (container) {
        MonsterTexts::ClearCells<MonsterWidget>(*container);
        const bool squad = currentTab_->Name == MonsterTab::Squad;
        // The list's order decides the place: the first SquadSize monsters are the squad, and the
        // other two tabs both show the rest. With a SquadSize of 4 and ten monsters, the squad tab
        // shows 0 to 3 and the others 4 to 9. With three monsters the squad shows three, and
        // elsewhere the loop does not run.
        const std::size_t from = squad ? 0 : SquadSize;
        const std::size_t to = squad ? std::min(SquadSize, Monsters.size()) : Monsters.size();
        const std::string& address = squad ? MonsterTemplate : MonsterSmallTemplate;
        for (std::size_t i = from; i < to; ++i) {
            Platform::GameObject* go = Platform::Templates::Instantiate(address, container->GetTransform());
            auto* card = go ? go->GetComponent<MonsterWidget>() : nullptr;
            if (!card) {
                Log::Warning("Monsters: no card template at \"{}\"", address);
                // The address is the same for the whole loop, so one warning is enough.
                break;
            }
            card->Init(Monsters[i], [this](const MonsterPtr& m) { OnMonsterSelected(m); });
        }
    }
    ShowCurrency();
}

// The sound belongs to the tap: InitReplace and OnCancelReplace change the tab through OpenTab and
// stay without it.
void MonstersUI::OnTabClicked(TabControl& tab) {
    OpenTab(tab);
    SquadSound();
}

void MonstersUI::OpenTab(TabControl& tab) {
    Log::Info("tab: {}", MonsterTabName(tab.Name));
    currentTab_ = &tab;
    Show();
    if (auto* back = BackButton.Get())
        back->GetGameObject().SetActive(false);
}

void MonstersUI::OpenView(ViewControl& view) {
    Log::Info("view: {}", view.Type);
    if (currentView_)
        if (Platform::GameObject* panel = currentView_->Panel.Get())
            panel->SetActive(false);
    // The pointer into Views marks the view as open; CloseView and Back decide by it. The panel is
    // switched on before its entry tweens restart.
    currentView_ = &view;
    if (Platform::GameObject* panel = view.Panel.Get())
        panel->SetActive(true);
    ScreenBuild::RestartAll(view.entryTweens);
    if (Platform::GameObject* selection = MonsterSelection.Get())
        selection->SetActive(false);
    if (auto* back = BackButton.Get())
        back->GetGameObject().SetActive(true);
    MonsterTexts::ClickSound();
}

// Goes back one level per call: an open view returns to the detail page, and the detail page
// returns to the list. The state is read again afterwards, so the button stays after the first
// step and disappears after the second.
void MonstersUI::Back() {
    if (currentView_) {
        CloseView();
    } else if (DetailShown()) {
        MonsterEditUI->GetGameObject().SetActive(false);
        Show();
    }
    const bool detail = DetailShown();
    if (auto* back = BackButton.Get())
        back->GetGameObject().SetActive(detail);
    if (detail)
        MonsterEditUI->PlayEntryAnim();
    MonsterTexts::ClickSound();
}

void MonstersUI::OnMonsterSelected(const MonsterPtr& monster) {
    MonsterTexts::ClickSound();
    if (!monster)
        return;
    // During a replacement a tap chooses another monster to swap out and leaves currentMonsterId_
    // alone.
    if (SelectedMonster) {
        HighlightMonster(monster);
        return;
    }
    // Set before the page is shown, so that CurrentMonster already answers the tapped monster when
    // the page asks.
    currentMonsterId_ = monster->Id;
    if (currentTab_)
        if (Platform::GameObject* panel = currentTab_->Panel.Get())
            panel->SetActive(false);
    if (MonstersEditUI* page = MonsterEditUI.Get())
        page->Show();
    if (auto* back = BackButton.Get())
        back->GetGameObject().SetActive(true);
}

void MonstersUI::HighlightMonster(const MonsterPtr& monster) {
    SelectedMonster = monster;
    Log::Info("Selected: {}", monster ? MonsterTexts::SpeciesName(*monster) : std::string());
    SetHighlight();
}

// Returns the current tab's cards, or nothing while no tab is chosen or its container is gone.
std::vector<MonsterWidget*> MonstersUI::Cards() const {
    std::vector<MonsterWidget*> cards;
    const Platform::GameObject* container = currentTab_ ? currentTab_->Container.Get() : nullptr;
    if (!container)
        return cards;
    for (MonsterWidget* card : container->GetComponentsInChildren<MonsterWidget>(false))
        if (!card->GetGameObject().IsDestroyRequested())
            cards.push_back(card);
    return cards;
}

void MonstersUI::SetHighlight() {
    // Cards of the list being replaced this frame are not shown any more; only the new ones count.
    for (MonsterWidget* card : Cards()) {
        // Compares ids, not pointers, because a new list may hold the same monster in another
        // object. The matching card gets the replace and cancel handlers; the rest have theirs
        // taken away.
        const bool selected = SelectedMonster && card->Monster && card->Monster->Id == SelectedMonster->Id;
        card->Highlight(selected);
        if (selected)
            card->ShowButtons(
                true, [this](const MonsterPtr& m) { OnReplace(m); }, [this] { OnCancelReplace(); });
        else
            card->ShowButtons(false, nullptr, nullptr);
    }
}

// Leaves the replacement mode, so the next tap opens the detail page again. swapInId_ is kept on
// purpose: OnCancelReplace still looks it up after this call.
void MonstersUI::EndReplace() {
    SelectedMonster = nullptr;
    SetHighlight();
}

// Starts a swap for the monster of the detail page, which is the one to join the squad. The squad
// tab has to be opened before the highlight is set, because Show replaces the cards.
void MonstersUI::InitReplace() {
    Back();
    swapInId_ = currentMonsterId_;
    if (TabControl* squad = TabOf(MonsterTab::Squad))
        OpenTab(*squad);
    else
        Log::Warning("Monsters: the screen has no squad tab");
    // Preselects the first monster in the list other than the joining one: with ids 7, 3, 9 and 7
    // joining, 3 is highlighted. A list with nothing else in it ends the mode.
    const auto other = std::find_if(Monsters.begin(), Monsters.end(),
                                    [&](const MonsterPtr& m) { return m && m->Id != swapInId_; });
    if (other == Monsters.end()) {
        Log::Warning("Monsters: no other monster to swap with; the replacement ends");
        EndReplace();
        return;
    }
    HighlightMonster(*other);
}

// The argument is the highlighted monster, which leaves the squad; the joining one is found again
// by id, as the list may have changed since InitReplace. The local list is not reordered here. The
// cards change when the store reports a new list through OnMonsters.
void MonstersUI::OnReplace(const MonsterPtr& data) {
    const auto joining = std::find_if(Monsters.begin(), Monsters.end(),
                                      [&](const MonsterPtr& m) { return m && m->Id == swapInId_; });
    const MonsterPtr swapIn = joining == Monsters.end() ? nullptr : *joining;
    EndReplace();
    if (!swapIn || !data) {
        Log::Warning("Monsters: the monster to put into the squad is no longer listed; nothing is sent");
        return;
    }
    Log::Info("send replace: {} with {}", MonsterTexts::SpeciesName(*data),
              MonsterTexts::SpeciesName(*swapIn));
    D::ReplaceSquadMember request;
    request.SwapInId = swapIn->Id;
    request.SwapOutId = data->Id;
    if (Backend::Net::SocketClient* socket = Backend::Server::Socket())
        socket->Send(request);
    else
        Log::Warning("Monsters: no game server connection; the squad stays as it is");
    MonsterTexts::ClickSound();
}

void MonstersUI::OnCancelReplace() {
    Log::Info("cancel replace");
    EndReplace();
    const auto joining = std::find_if(Monsters.begin(), Monsters.end(),
                                      [&](const MonsterPtr& m) { return m && m->Id == swapInId_; });
    // Positions 0 to 3 are squad places, so a joining monster at 4 or beyond came from the rest of
    // the list and the player returns to the storage tab. For one at position 2, or one no longer
    // listed, the tab stays.
    if (joining != Monsters.end() && joining - Monsters.begin() > 3)
        if (TabControl* storage = TabOf(MonsterTab::Storage))
            OpenTab(*storage);
    MonsterTexts::ClickSound();
}

void MonstersUI::Close() {
    // One close per screen: a second tap during the exit would unload the scene twice.
    if (closing_)
        return;
    closing_ = true;
    if (auto* ui = Shell::WorldUI())
        ui->OverlayUI(false);
    ScreenBuild::RestartAll(exitTweens_);
    // The routine is handed to the shell instead of being run by this component, as its last step
    // unloads the scene the component lives in.
    Shell::RunOnGame(OnCloseCR());
    Transition(false);
}

Platform::Routine MonstersUI::OnCloseCR() {
    // Waits for the length of the transition so the exit tweens can play, then brings the HUD back
    // before the overlay is unloaded.
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (auto* ui = Shell::WorldUI())
        ui->EnableHUDUI(true);
    if (auto* scenes = Shell::Scenes())
        scenes->UnLoadOverlayScene(std::string(SceneName), 0);
}

// Sprites loaded through these two methods are held by sprites_ for the whole screen, and
// OnDisable releases them together.
void MonstersUI::LoadAbilitySprite(std::string_view name, Platform::UI::Image& imageContainer) {
    sprites_.LoadAbilitySprite(*this, name, imageContainer);
}

void MonstersUI::LoadSprite(std::string_view path, Platform::UI::Image& imageContainer) {
    sprites_.LoadSprite(*this, path, imageContainer);
}

}  // namespace Harrowlane::Core::UI
