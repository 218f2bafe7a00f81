/*
 * Lets the player pick a reserve monster to swap in for the current slot. Init and UpdateUI store
 * the fighter's list and refill the reserve buttons, UpdateTeam sets the slot and the two field
 * panels, and Open enables the buttons and pre-selects a monster. A click only changes the
 * selection; OnMonsterChosen turns it into a swap action and starts the animated closing. Monsters
 * are looked up by id in the stored list, whose first two entries are the field positions.
 */
#include "battle/menus/MonsterSwapUI.h"

#include "backend/data/BaseAction.h"
#include "backend/data/config/MonsterConf.h"
#include "battle/controller/BattleManager.h"
#include "battle/menus/AbilityUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"

using Harrowlane::Core::Battle::BattleManager;
namespace Shell = Harrowlane::Core::Shell;
using Platform::Log;
namespace D = Backend::Gloamkin::Data;

void MonsterSwapUI::Awake() {
    if (auto* b = closeBtn.Get())
        buttons_ += b->onClick.Subscribe([this] { CloseUI(); });
    if (auto* b = chooseBtn.Get())
        buttons_ += b->onClick.Subscribe([this] { OnMonsterChosen(); });
    for (auto* tween : Platform::TweenComponent::FindById(GetGameObject(), "OnEnterSwap"))
        entryTweens_.emplace_back(tween);
    for (auto* tween : Platform::TweenComponent::FindById(GetGameObject(), "OnExitSwap"))
        exitTweens_.emplace_back(tween);
}

void MonsterSwapUI::Init(std::vector<MonsterPtr> monstersData) {
    monsters = std::move(monstersData);
    UpdateSquad();
}

void MonsterSwapUI::UpdateUI(std::vector<MonsterPtr> monstersData) {
    monsters = std::move(monstersData);
    // A new state starts with no pick, so the monster chosen before can be offered again. Cleared
    // here and not in Reset, because the pick must outlast the closing of the menu.
    choosenMonsterId.clear();
    UpdateSquad();
}

void MonsterSwapUI::UpdateSquad() {
    // Five monsters give 3 reserve buttons. The test comes first because the size is unsigned: 1 -
    // 2 would wrap to a huge count.
    const std::size_t reserve = monsters.size() > 2 ? monsters.size() - 2 : 0;
    auto* container = squadContainer.Get();
    // Only adds what is lacking: with 3 buttons and a reserve of 4, one is made. Without a
    // container none are made.
    while (squadMonsterBtns.size() < reserve && container) {
        Platform::GameObject* go =
            Platform::Templates::Instantiate(monsterBtnUITemplate, container->GetTransform());
        auto* button = go ? go->GetComponent<MonsterMinBtnUI>() : nullptr;
        if (!button) {
            Log::Warning("the reserve button template {} makes no button",
                         Log::OneLine(monsterBtnUITemplate));
            // Needed to leave the loop: a failed button does not lengthen the list, so the
            // condition would stay true.
            break;
        }
        squadMonsterBtns.emplace_back(button);
    }
    for (std::size_t i = 0; i < squadMonsterBtns.size(); ++i) {
        auto* button = squadMonsterBtns[i].Get();
        if (!button)
            continue;
        // The range test must come first, as a leftover button's i + 2 can lie past the end of the
        // list.
        const bool used = i < reserve && monsters[i + 2];
        button->GetGameObject().SetActive(used);
        if (!used)
            continue;
        button->Init(monsters[i + 2]);
        const std::string id = monsters[i + 2]->Id.value_or("");
        // The handler keeps its own copy of the id, since the local one is gone by the time of a
        // click.
        button->OnClick([this, id] { OnMonsterClicked(id); });
    }
}

MonsterSwapUI::MonsterPtr MonsterSwapUI::FindMonster(const std::string& id) const {
    // Null entries and monsters without an id never match, not even for an empty id.
    for (const auto& m : monsters)
        if (m && m->Id && *m->Id == id)
            return m;
    return nullptr;
}

void MonsterSwapUI::FillTiles(Platform::GameObject* container, const std::string& tileTemplate,
                              const MonsterPtr& monster) {
    if (!container)
        return;
    // Old tiles go before the definition is checked, so a monster without one ends with an empty
    // container and not with its predecessor's tiles.
    for (AbilityUI* tile : container->GetComponentsInChildren<AbilityUI>(true))
        Platform::Destroy(&tile->GetGameObject());
    auto conf = monster ? monster->Config() : nullptr;
    if (!conf)
        return;
    auto* controller = BattleManager::instance();
    for (const auto& def : conf->Abilities()) {
        Platform::GameObject* go = Platform::Templates::Instantiate(tileTemplate, container->GetTransform());
        auto* tile = go ? go->GetComponent<AbilityUI>() : nullptr;
        if (!tile)
            return;
        tile->Init(def);
        if (controller && tile->abilityIconRenderer)
            controller->LoadAbilitySprite(def->EffectId.value_or(""), *tile->abilityIconRenderer);
    }
}

void MonsterSwapUI::UpdateTeam(int slot, const std::string& monsterID) {
    currentSlot = slot;
    if (auto monster = FindMonster(monsterID)) {
        if (auto* panel = currentTeamMonster.Get())
            panel->Init(monster);
        FillTiles(currentMonAbilityContainer.Get(), abilityUIMTemplate, monster);
    }
    // The teammate on the field: the other of the first two, when the fighter has two.
    MonsterPtr mate;
    // With monsters A and B on the field, a turn of B gives A as the mate. A list of fewer than
    // two leaves it null, which hides the panel below.
    if (monsters.size() >= 2)
        mate = monsters[0] && monsters[0]->Id == monsterID ? monsters[1] : monsters[0];
    if (auto* panel = teamMonster.Get()) {
        panel->GetGameObject().SetActive(mate != nullptr);
        if (mate)
            panel->Init(mate);
    }
}

void MonsterSwapUI::Open() {
    // Refreshed on each opening, not only when a state arrives, because a pick made since then
    // must now be disabled.
    RefreshSquadUI();
    GetGameObject().SetActive(true);
    for (auto& tween : entryTweens_)
        if (auto* t = tween.Get())
            t->Restart(false);
}

void MonsterSwapUI::RefreshSquadUI() {
    std::string first;
    for (std::size_t i = 0; i < squadMonsterBtns.size() && i + 2 < monsters.size(); ++i) {
        auto* button = squadMonsterBtns[i].Get();
        const auto& m = monsters[i + 2];
        if (!button || !m)
            continue;
        // HP alone is not enough: the monster already picked is still alive, but must not be
        // offered to a second slot.
        const bool usable = m->Id.value_or("") != choosenMonsterId && m->HP() > 0;
        button->SetEnable(usable);
        if (usable && first.empty())
            first = m->Id.value_or("");
    }
    // With no usable monster nothing is pre-selected. After a Close the selection is empty, and
    // OnMonsterChosen then refuses to act.
    if (!first.empty())
        OnMonsterSelected(first);
}

// Keeps the click sound apart from the selection, so the pre-selection in Open is silent.
void MonsterSwapUI::OnMonsterClicked(const std::string& monsterID) {
    OnMonsterSelected(monsterID);
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void MonsterSwapUI::OnMonsterSelected(const std::string& monsterID) {
    selectedMonsterId = monsterID;
    for (std::size_t i = 0; i < squadMonsterBtns.size() && i + 2 < monsters.size(); ++i)
        if (auto* button = squadMonsterBtns[i].Get())
            button->Highlight(monsters[i + 2] && monsters[i + 2]->Id == monsterID);
    auto monster = FindMonster(monsterID);
    if (!monster)
        return;
    if (auto* panel = selectedMonsterUI.Get()) {
        panel->Init(monster);
        FillTiles(selectedMonAbilityContainer.Get(), abilityUILTemplate, monster);
        panel->GetGameObject().SetActive(true);
    }
}

void MonsterSwapUI::OnMonsterChosen() {
    if (selectedMonsterId.empty()) {
        Log::Warning("selected monster id is null");
        return;
    }
    // Remembered past the closing, so that the next opening disables this monster.
    choosenMonsterId = selectedMonsterId;
    // Sent before the closing starts, as Reset will clear selectedMonsterId.
    if (auto* controller = BattleManager::instance())
        controller->OnAbilityAction(D::BaseAction::CreateSwapAction(currentSlot, selectedMonsterId));
    CloseUI();
}

void MonsterSwapUI::CloseUI() {
    StartCoroutine(CloseUICR(this));
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

void MonsterSwapUI::Close() {
    GetGameObject().SetActive(false);
    Reset();
}

void MonsterSwapUI::Reset() {
    if (auto* panel = selectedMonsterUI.Get())
        panel->GetGameObject().SetActive(false);
    selectedMonsterId.clear();
}

Platform::Routine MonsterSwapUI::CloseUICR(Platform::Ref<MonsterSwapUI> self) {
    for (auto& tween : self->exitTweens_)
        if (auto* t = tween.Get())
            t->Restart(false);
    co_await Platform::WaitForSeconds(Shell::TransitionSeconds());
    // The menu may have been destroyed during the wait, so the reference is tested before it is
    // used again.
    if (!self)
        co_return;
    // The screen comes back before the menu deactivates, which ends this routine.
    if (auto* controller = BattleManager::instance())
        controller->ShowBattleUI();
    self->Close();
}
