/*
 * Runs a battle from the states the server sends. OnBattleData filters them and holds back those
 * that arrive while a round plays; TakeState then binds fighters to screen positions and starts
 * either the opening or the round's playback. The input phase is a coroutine that visits the
 * player's positions one by one and sleeps until waitingForPlayerAction turns false, which a
 * chosen ability or an item target does. ShowResultScreen stops input and playback and sets
 * resultShown_, after which further states are refused.
 */
#include "battle/controller/BattleManager.h"

#include <utility>

#include "backend/data/JoinBattleRequest.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/SlotData.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Cursor.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shell/Shell.h"
#include "shell/data/SceneData.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/ui/NotificationUI.h"

namespace Harrowlane::Core::Battle {

using Backend::Server;
using Platform::Log;
namespace D = Backend::Gloamkin::Data;

namespace {
struct Published {
    Platform::Ref<BattleManager> controller;
};
}  // namespace

// The five store events and the handler each one calls, by name.
struct BattleManager::Handler {
    const char* name;
    Platform::Subscription (*subscribe)(BattleManager& self, Backend::DataStore& store);
};

namespace {
// Event and method are template arguments, so each pairing becomes a plain function that fits
// Handler::subscribe. The lambda keeps a reference to the manager, so the subscription must not
// outlive it; OnDisable drops them all.
template <auto Event, auto Method>
Platform::Subscription SubscribeTo(BattleManager& self, Backend::DataStore& store) {
    return (store.*Event).Subscribe([&self](const auto& msg) { (self.*Method)(msg); });
}
}  // namespace

// OnEnable subscribes every row, so a further store event needs a row here and a handler taking
// its message.
const BattleManager::Handler BattleManager::kHandlers[] = {
    {"OnGameError", &SubscribeTo<&Backend::DataStore::OnGameError, &BattleManager::OnGameError>},
    {"OnGameNote", &SubscribeTo<&Backend::DataStore::OnGameNote, &BattleManager::OnGameNote>},
    {"OnBattleData", &SubscribeTo<&Backend::DataStore::OnBattleData, &BattleManager::OnBattleData>},
    {"OnBattleResult", &SubscribeTo<&Backend::DataStore::OnBattleResult, &BattleManager::OnBattleResult>},
    {"OnPlayerLeftBattle",
     &SubscribeTo<&Backend::DataStore::OnPlayerLeftBattle, &BattleManager::OnPlayerLeftBattle>},
};

BattleManager* BattleManager::instance() {
    return Platform::EngineLocal<Published>().controller.Get();
}

// Without a socket the record is dropped silently; callers get no sign of it.
template <class T>
void BattleManager::Send(const T& record) {
    if (auto* socket = Server::Socket())
        socket->Send(record);
}

// Lifecycle ----------------------------------------------------------------------------------------

void BattleManager::Awake() {
    battleEvents = {};
    Platform::EngineLocal<Published>().controller = this;
    // Attaches a button to a member function, with the click sound played ahead of the handler. A
    // button that is not set is skipped.
    auto wire = [this](const Platform::Ref<Platform::UI::Button>& button, void (BattleManager::*handler)()) {
        if (auto* b = button.Get())
            buttons_ += b->onClick.Subscribe([this, handler] {
                if (auto* audio = Shell::Audio())
                    audio->PlayButtonClick();
                (this->*handler)();
            });
    };
    wire(LeaveButton, &BattleManager::OnLeaveClicked);
    wire(AbilityButon, &BattleManager::OnAbilityClicked);
    wire(SwapButton, &BattleManager::OnSwapClicked);
    wire(InventoryButton, &BattleManager::OnInventoryClicked);
    if (auto* hint = waitingHint.Get())
        hint->SetActive(true);
    if (auto* menu = abilitySelection.Get())
        menu->Init();
    Platform::Cursor::lockState(Platform::CursorLockMode::None);
    // The tweens are looked up once by id and kept as references; ShowBattleUI and HideBattleUI
    // just restart them. A tween added to the canvas later is not picked up.
    if (auto* canvas = battleCanvas.Get()) {
        for (auto* tween : Platform::TweenComponent::FindById(*canvas, "OnEnter"))
            entryTweens_.emplace_back(tween);
        for (auto* tween : Platform::TweenComponent::FindById(*canvas, "OnExit"))
            exitTweens_.emplace_back(tween);
    }
}

void BattleManager::OnEnable() {
    // Without a backend the screen wakes with its buttons wired but follows no events, and without
    // a socket Start asks to join nothing.
    if (!Server::Socket() || !Server::Store())
        return;
    for (const Handler& h : kHandlers)
        handlers_ += h.subscribe(*this, *Server::Store());
}

void BattleManager::OnDisable() {
    effects_.ReleaseAll();
    sprites_.ReleaseAll();
    handlers_.Clear();
}

void BattleManager::OnDestroy() {
    auto& published = Platform::EngineLocal<Published>().controller;
    // Cleared only while this manager is still the published one, so a successor that woke earlier
    // than this call stays reachable.
    if (published.Get() == this)
        published = nullptr;
}

void BattleManager::Start() {
    if (!Server::Socket())
        return;
    // Set before the join request, because Accept looks for this id among the fighters of each
    // state. Subscribing in OnEnable comes earlier still, so the answer finds its handlers in
    // place. Without player info the id is 0.
    myId = Server::PlayerInfo() ? Server::PlayerInfo()->Id : 0;
    Send(D::JoinBattleRequest{});
}

// The battle screen -------------------------------------------------------------------------------

void BattleManager::ShowBattleUI() {
    // The flag tells ExecuteBattleRound whether the options are off screen and have to be brought
    // back.
    battleUiHidden_ = false;
    for (auto& tween : entryTweens_)
        if (auto* t = tween.Get())
            t->Restart(true);
}

void BattleManager::HideBattleUI() {
    battleUiHidden_ = true;
    for (auto& tween : exitTweens_)
        if (auto* t = tween.Get())
            t->Restart(true);
}

void BattleManager::AddBattleEvent(const std::string& eventText) {
    // Newest first, shifted from the back so that nothing is overwritten before it has moved: "a",
    // "b", "c" plus "d" becomes "d", "a", "b".
    battleEvents[2] = std::move(battleEvents[1]);
    battleEvents[1] = std::move(battleEvents[0]);
    battleEvents[0] = eventText;
    for (std::size_t i = 0; i < battleEventTxts.size() && i < battleEvents.size(); ++i)
        if (auto* label = battleEventTxts[i].Get())
            label->SetText(battleEvents[i]);
}

void BattleManager::LoadSprite(std::string_view path, Platform::UI::Image& imageContainer) {
    sprites_.LoadSprite(*this, path, imageContainer);
}

void BattleManager::LoadElementSprite(std::string_view name, Platform::UI::Image& imageContainer) {
    sprites_.LoadElementSprite(*this, name, imageContainer);
}

void BattleManager::LoadAbilitySprite(std::string_view name, Platform::UI::Image& imageContainer) {
    sprites_.LoadAbilitySprite(*this, name, imageContainer);
}

// Slots ---------------------------------------------------------------------------------------------

std::vector<MonsterSlot*> BattleManager::AllSlots() const {
    // The player's side comes first, then the other side; unset references are left out, but
    // positions without a monster are included, so callers test IsBound themselves.
    std::vector<MonsterSlot*> all;
    for (const auto* side : {&MyMonsters, &OtherMonsters})
        for (const auto& ref : *side)
            if (auto* slot = ref.Get())
                all.push_back(slot);
    return all;
}

// Matches the server's slot number, not the position on screen, and passes over unbound positions.
// Returns null after a warning when nothing matches, so callers must check.
MonsterSlot* BattleManager::GetMonsterSlot(int slotID) const {
    for (MonsterSlot* slot : AllSlots())
        if (slot->IsBound() && slot->Slot == slotID)
            return slot;
    Log::Warning("No Monster slots found");
    return nullptr;
}

// Follows the order of the ids and keeps repeats: {4, 9, 4} with 4 bound and 9 not gives the same
// slot twice. Unknown ids are skipped without a warning, so the result need not line up with the
// input by index.
std::vector<MonsterSlot*> BattleManager::GetMonsterSlots(const std::vector<std::int32_t>& dmgSlotIDs) const {
    std::vector<MonsterSlot*> found;
    for (std::int32_t id : dmgSlotIDs)
        for (MonsterSlot* slot : AllSlots())
            if (slot->IsBound() && slot->Slot == id)
                found.push_back(slot);
    return found;
}

void BattleManager::SetEnemyMonstersInteractable(bool enable) {
    for (const auto& ref : OtherMonsters)
        if (auto* slot = ref.Get(); slot && slot->IsBound())
            slot->SetInteractable(enable);
}

// Reaches unbound positions as well, unlike SetEnemyMonstersInteractable.
void BattleManager::ClearAllMonsterSelection() {
    for (const auto* side : {&OtherMonsters, &MyMonsters})
        for (const auto& ref : *side)
            if (auto* slot = ref.Get())
                slot->OnSelectionCancelled();
}

// Store events --------------------------------------------------------------------------------------

void BattleManager::OnGameError(const std::shared_ptr<Backend::Common::Data::GameError>& msg) {
    // A missing message and a missing text both log as empty. OneLine keeps the server's text to a
    // single log line.
    Log::Warning("Error Message: {}", Log::OneLine(msg ? msg->ErrorMessage.value_or("") : std::string()));
}

void BattleManager::OnGameNote(const std::shared_ptr<Backend::Common::Data::GameNote>& msg) {
    Log::Info("DMG_LOG: {}", Log::OneLine(msg ? msg->Text.value_or("") : std::string()));
}

// Nothing is done on this event: the winning side reaches the screen with the battle state, as the
// WinnerTeam that TakeState hands to the playback.
void BattleManager::OnBattleResult(const std::shared_ptr<D::BattleResult>&) {}

void BattleManager::OnPlayerLeftBattle(const std::shared_ptr<D::PlayerLeftBattle>& msg) {
    if (msg && msg->HasCanceled)
        ShowResultScreen(kForfeit);
}

// Decides whether a state may be used, without changing anything: lastRound_ moves on in
// OnBattleData after a yes, so a refused state does not count as seen. A negative lastRound_ means
// that no opening state has been taken yet.
bool BattleManager::Accept(const Data_t& data) const {
    if (resultShown_) {
        Log::Warning("battle state after the result: dropped");
        return false;
    }
    if (!data.Round) {
        Log::Warning("battle state without a round: dropped");
        return false;
    }
    const std::int32_t round = data.Round->Number;
    // The next test would drop a repeated round 0 too; this one comes first to give it its own
    // warning.
    if (round == 0 && lastRound_ >= 0) {
        Log::Warning("a second opening battle state: dropped");
        return false;
    }
    // Rounds must rise but may leave gaps: after round 3, rounds 2 and 3 are dropped while 4 and 5
    // both pass. Before the opening, round 2 is dropped although it is above the negative start
    // value.
    if (round <= lastRound_ || (round > 0 && lastRound_ < 0)) {
        Log::Warning("battle state of round {} after round {}: dropped", round, lastRound_);
        return false;
    }
    // Bind and TakeState use MyFighter without a null check and rely on this loop having found the
    // player's fighter.
    for (const auto& f : data.Fighters)
        if (f && f->Id == myId)
            return true;
    Log::Warning("battle state without a fighter of player {}: dropped", myId);
    return false;
}

void BattleManager::OnBattleData(const std::shared_ptr<Data_t>& data) {
    if (!data || !Accept(*data))
        return;
    // Noted on arrival and not when shown, so a repeat of a state that is still waiting is dropped
    // as well.
    lastRound_ = data->Round->Number;
    // Taking the state now would swap Data and the slots underneath the round being played.
    if (playback_.IsRunning()) {
        waitingStates_.push_back(data);
        return;
    }
    TakeState(data);
}

void BattleManager::TakeState(const std::shared_ptr<Data_t>& data) {
    const bool opening = data->Round->Number == 0;
    if (opening) {
        // Settled once, on the opening: a single fighter with id 0 makes it false. Ids 5 and 8
        // give true, 5 and 0 give false; null entries have no say.
        IsPvp = true;
        for (const auto& f : data->Fighters)
            IsPvp = IsPvp && !(f && f->Id == 0);
        if (auto* hint = waitingHint.Get())
            hint->SetActive(false);
    } else {
        // The input phase may be asleep on a position of the old state, so it ends before Data is
        // replaced, and any menu it left open closes.
        StopInputPhase();
    }
    Data = data;
    // Must precede the loop below, which reads the MyFighter that Bind picks from the new Data.
    Bind();
    // Empty entries stay in as nulls, so an index in this list still matches the fighter's own
    // list.
    std::vector<std::shared_ptr<D::MonsterData>> mine;
    for (const auto& entry : MyFighter->Monsters)
        mine.push_back(entry ? entry->Monster : nullptr);
    if (auto* swap = monsterSwap.Get()) {
        if (opening)
            swap->Init(std::move(mine));
        else
            swap->UpdateUI(std::move(mine));
    }
    // The opening leads to input after a frame. Later rounds are played first, and the handle in
    // playback_ is what makes OnBattleData hold back the states that follow.
    if (opening)
        StartCoroutine(BattleStartCR(this));
    else
        playback_ = StartCoroutine(ShowBattleRoundCR(this, data->Round, data->WinnerTeam));
}

// Rebuilds the teams and the position bindings from Data, which must have passed Accept. The first
// fighter with the player's id becomes MyFighter.
void BattleManager::Bind() {
    MyFighter = nullptr;
    MyTeam.clear();
    OtherTeam.clear();
    for (const auto& f : Data->Fighters)
        if (f && f->Id == myId && !MyFighter)
            MyFighter = f;
    // Needs a second pass, because the sides are told apart by comparing with MyFighter, who is
    // known only after the first. MyFighter ends up in MyTeam too.
    for (const auto& f : Data->Fighters)
        if (f)
            (f->IsTeamA == MyFighter->IsTeamA ? MyTeam : OtherTeam).push_back(f);

    const bool opening = Data->Round->Number == 0;
    // Collects the positions this state fills; whatever is bound but not in here at the end is
    // emptied.
    std::vector<MonsterSlot*> bound;
    auto bindSide = [&](const std::vector<FighterPtr>& team,
                        const std::vector<Platform::Ref<MonsterSlot>>& side) {
        for (const auto& f : team) {
            for (std::int32_t s : f->ControlSlots) {
                if (s < 0 || static_cast<std::size_t>(s) >= Data->Slots.size()) {
                    // A number the state has no slot for takes no position (and empties none).
                    Log::Warning("fighter {} controls slot {}, outside the {} slots: skipped", f->Id, s,
                                 Data->Slots.size());
                    continue;
                }
                // Turns the battle-wide slot number into an index within one side. An index beyond
                // the positions placed on screen yields null and is skipped.
                const auto position = static_cast<std::size_t>(D::BattleData::SidePosition(s));
                MonsterSlot* slot = position < side.size() ? side[position].Get() : nullptr;
                if (!slot)
                    continue;
                // Read before UpdateData, which can change it.
                const bool wasBound = slot->IsBound();
                const bool mine = f == MyFighter;
                slot->UpdateData(s, Data->GetSlot(s), f, mine);
                // UpdateData can leave the position unbound; it then gets no handlers and is not
                // counted as filled.
                if (!slot->IsBound())
                    continue;
                bound.push_back(slot);
                // Assigned afresh with each state, which replaces the old handler instead of
                // adding a second one. Tapping works on both sides, whereas ability choices are
                // taken from the player's own monsters alone.
                slot->OnSelected = [this](int tapped) { OnMonsterSelected(tapped); };
                if (mine)
                    slot->OnAbilityAction = [this](ActionPtr action) { OnAbilityAction(std::move(action)); };
                else
                    slot->OnAbilityAction = nullptr;
                // Runs for all filled positions on the opening, later just for those that were
                // empty before: a position bound in rounds 1 and 2 is not set up again in round 2.
                if (opening || !wasBound)
                    slot->InitSlot(true);
            }
        }
    };
    bindSide(MyTeam, MyMonsters);
    bindSide(OtherTeam, OtherMonsters);
    // Positions nobody fills in this state stay empty.
    for (MonsterSlot* slot : AllSlots())
        if (std::find(bound.begin(), bound.end(), slot) == bound.end() && slot->IsBound())
            slot->Unbind();
}

// Input phase ---------------------------------------------------------------------------------------

Platform::Routine BattleManager::BattleStartCR(Platform::Ref<BattleManager> self) {
    // The result can arrive, or the manager be destroyed, during this frame; either way no input
    // phase starts.
    co_await Platform::NextFrame{};
    if (!self || self->resultShown_)
        co_return;
    Log::Info("Battle start effects shown");
    self->StartInputPhase();
}

void BattleManager::StartInputPhase() {
    if (resultShown_)
        return;
    // The handle is kept so that StopInputPhase can end the phase from outside.
    inputPhase_ = StartCoroutine(ExecuteBattleRound(this));
}

// Also works when no phase is running. It clears the pending choice along with the routine, so a
// late tap is refused by OnAbilityAction and a half-chosen item does not carry over into the next
// round.
void BattleManager::StopInputPhase() {
    if (inputPhase_.IsRunning())
        StopCoroutine(inputPhase_);
    inputPhase_ = {};
    waitingForPlayerAction = false;
    abilityAction = nullptr;
    selectedItem = nullptr;
    if (auto* panel = optionsPanel.Get())
        panel->SetActive(false);
    if (auto* panel = monsterPanel.Get())
        panel->SetActive(false);
    if (auto* menu = abilitySelection.Get(); menu && menu->GetGameObject().ActiveSelf())
        menu->Close();
    if (auto* swap = monsterSwap.Get(); swap && swap->GetGameObject().ActiveSelf())
        swap->Close();
    ClearAllMonsterSelection();
}

Platform::Routine BattleManager::ExecuteBattleRound(Platform::Ref<BattleManager> self) {
    if (auto* cam = self->battleCam.Get())
        cam->ActivatePlayerSelectionCam();
    // A copy, so the loop does not walk a member of the manager across its waits. Each Ref is
    // resolved when its turn comes, so a monster that has fallen or gone by then is skipped.
    const std::vector<Platform::Ref<MonsterSlot>> mine = self->MyMonsters;
    for (const auto& ref : mine) {
        MonsterSlot* slot = ref.Get();
        if (!slot || !slot->IsBound() || !slot->IsControlled || !slot->IsAlive())
            continue;
        if (auto* obj = slot->monsterObj.Get())
            obj->HighlightMonster(true);
        // An action left from the previous position must not be sent for this one.
        self->abilityAction = nullptr;
        if (auto* swap = self->monsterSwap.Get())
            swap->UpdateTeam(slot->Slot, slot->Data->Id.value_or(""));
        if (auto* menu = self->abilitySelection.Get())
            menu->UpdateAbilities(slot->Slot, slot->Data);
        if (auto* panel = self->optionsPanel.Get())
            panel->SetActive(true);
        // A menu closed by the next state before it brought the screen back (a swap answered at once)
        // would leave the options off screen for the rest of the battle.
        if (self->battleUiHidden_)
            self->ShowBattleUI();
        // Opens the choice: from here OnAbilityAction and OnMonsterSelected accept input, and
        // whichever takes it sets the flag back to false to wake this routine.
        self->waitingForPlayerAction = true;
        self->currentSlot = slot->Slot;
        // Holds self by reference, which works because both live in the coroutine's frame. A
        // destroyed manager also counts as chosen, so the routine wakes and ends instead of
        // waiting forever.
        auto chosen = [&self] { return !self || !self->waitingForPlayerAction; };
        co_await Platform::WaitUntil(chosen);
        if (!self)
            co_return;
        if (auto* panel = self->optionsPanel.Get())
            panel->SetActive(false);
        if (self->abilityAction) {
            self->Send(*self->abilityAction);
            self->abilityAction = nullptr;
        } else {
            Log::Warning("Corrupted user battle input");
        }
        // Leaves half a second before the selection is cleared and the next position asks for
        // input.
        co_await Platform::WaitForSeconds(0.5);
        if (!self)
            co_return;
        self->ClearAllMonsterSelection();
    }
    co_await Platform::NextFrame{};
    if (self)
        if (auto* cam = self->battleCam.Get())
            cam->ActivateBattleGroundCam();
}

// The first action wins: the flag drops at once, so a second tap before the input phase wakes is
// ignored. Sending is left to that phase.
void BattleManager::OnAbilityAction(ActionPtr action) {
    if (!waitingForPlayerAction) {
        Log::Warning("a battle action while no position waits: ignored");
        return;
    }
    abilityAction = std::move(action);
    waitingForPlayerAction = false;
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void BattleManager::OnMonsterSelected(int slot) {
    // An open ability menu takes the tap as its target, ahead of any item that is waiting for one.
    if (auto* menu = abilitySelection.Get(); menu && menu->IsActiveAndEnabled()) {
        menu->OnMonsterSelected(slot);
        return;
    }
    // Outside the ability menu a tap means something only while an item is chosen and a position
    // waits.
    if (!selectedItem || !waitingForPlayerAction)
        return;
    const std::string itemId = selectedItem->Id.value_or("");
    Log::Info("create item action: slots: {} => {}, item: {}", currentSlot, slot, Log::OneLine(itemId));
    Send(*D::BaseAction::CreateItemAction(currentSlot, slot, itemId));
    selectedItem = nullptr;  // sent once: a later tap sends nothing
    // Wakes the input phase, which then goes on to the next position.
    waitingForPlayerAction = false;
    if (auto* panel = monsterPanel.Get())
        panel->SetActive(false);
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

// First half of using an item: it is remembered and the enemies become tappable. Nothing is sent
// until OnMonsterSelected receives the target.
void BattleManager::UseItem(std::shared_ptr<D::ItemData> item) {
    Log::Info("select target for item");
    selectedItem = std::move(item);
    SetEnemyMonstersInteractable(true);
    if (auto* panel = monsterPanel.Get())
        panel->SetActive(true);
}

// Buttons -------------------------------------------------------------------------------------------

void BattleManager::OnLeaveClicked() {
    StartCoroutine(EndBattleCR(this));
}

void BattleManager::OnAbilityClicked() {
    // Opens at once, whereas the swap and inventory buttons first let the battle screen leave.
    if (auto* menu = abilitySelection.Get())
        menu->Open();
    if (auto* swap = monsterSwap.Get())
        swap->Close();
}

void BattleManager::OnSwapClicked() {
    StartCoroutine(OnSwapClickedCR(this));
}

void BattleManager::OnInventoryClicked() {
    StartCoroutine(OnInventoryClickedCR(this));
}

Platform::Routine BattleManager::EndBattleCR(Platform::Ref<BattleManager> self) {
    self->HideBattleUI();
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (self)
        self->EndBattleScene();
}

Platform::Routine BattleManager::OnSwapClickedCR(Platform::Ref<BattleManager> self) {
    self->HideBattleUI();
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    // During the transition the choice may have been made elsewhere or a new state may have ended
    // the phase; the swap menu would then open with nobody waiting for its answer.
    if (!self || !self->waitingForPlayerAction)
        co_return;
    if (auto* swap = self->monsterSwap.Get())
        swap->Open();
    if (auto* menu = self->abilitySelection.Get())
        menu->Close();
    self->ClearAllMonsterSelection();
}

Platform::Routine BattleManager::OnInventoryClickedCR(Platform::Ref<BattleManager> self) {
    self->HideBattleUI();
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    if (!self)
        co_return;
    if (auto* menu = self->abilitySelection.Get())
        menu->Close();
    if (auto* swap = self->monsterSwap.Get())
        swap->Close();
    // The inventory brings the battle screen back when it closes.
    if (auto* scenes = Shell::Scenes())
        co_await scenes->LoadOverlaySceneCR(std::string(Data::SceneData::INVENTORY), 0.0f);
}

// The end -------------------------------------------------------------------------------------------

void BattleManager::ShowResultScreen(const std::string& result) {
    // The first result stands: a win reported after a forfeit changes nothing.
    if (resultShown_)
        return;
    // Set ahead of the clean-up, so that Accept, BattleStartCR and StartInputPhase already refuse
    // to carry on.
    resultShown_ = true;
    StopInputPhase();
    // Stopped before the effect view is reset, otherwise the playback could go on to use the view
    // again.
    if (playback_.IsRunning())
        StopCoroutine(playback_);
    // A result that arrives mid-effect must not leave the instance playing or its camera holding the view.
    ResetEffectView();
    // These states passed Accept before the result came, so they have to be discarded here.
    waitingStates_.clear();
    if (auto* notifications = Shell::Notifications())
        notifications->CloseHintPanel();
    std::vector<std::shared_ptr<D::MonsterData>> mine;
    // MyFighter is still null when the opponent cancels before the opening state; the result
    // screen then gets an empty list. Null entries are left out here, unlike in TakeState.
    if (MyFighter)
        for (const auto& entry : MyFighter->Monsters)
            if (entry && entry->Monster)
                mine.push_back(entry->Monster);
    if (auto* screen = BattleResultUI.Get())
        screen->Init(std::move(mine), result);
}

void BattleManager::EndBattleScene() {
    // Leave can be clicked again during the transition, and each click starts its own EndBattleCR.
    // The flag lets just the first send the request and end the battle.
    if (left_)
        return;
    left_ = true;
    Send(D::LeaveBattleRequest{});
    if (auto* game = Shell::Game())
        game->EndBattle();
}

}  // namespace Harrowlane::Core::Battle
