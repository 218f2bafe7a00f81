/*
 * Runs the choice of an ability and its target for one slot. UpdateAbilities rebuilds the buttons
 * for a monster and leaves the menu closed; Open shows it with nothing chosen. A button press ends
 * in AbilitySelected, which either hands over a skip at once or stores the ability and waits.
 * OnMonsterSelected then completes the action with the tapped slot. Open and Close both go through
 * Reset, which drops a half-made choice.
 */
#include "battle/menus/AbilitySelectionUI.h"

#include "backend/data/BaseAction.h"
#include "backend/data/config/AbilityConf.h"
#include "battle/controller/BattleManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"

using Harrowlane::Core::Battle::BattleManager;
using Platform::Log;
namespace D = Backend::Gloamkin::Data;

void AbilitySelectionUI::Init() {
    abilityButtons.clear();
    if (auto* b = closeBtn.Get())
        close_ = b->onClick.Subscribe([this] { Close(); });
}

void AbilitySelectionUI::UpdateAbilities(int slot, const std::shared_ptr<D::MonsterData>& data) {
    currentSlot = slot;
    for (auto& button : abilityButtons)
        if (auto* b = button.Get())
            Platform::Destroy(&b->GetGameObject());
    abilityButtons.clear();
    if (data) {
        for (std::size_t i = 0; i < data->Abilities.size(); ++i) {
            const auto& ability = data->Abilities[i];
            if (!ability)
                continue;
            Platform::GameObject* go =
                Platform::Templates::Instantiate(abilityButtonTemplate, GetTransform());
            auto* button = go ? go->GetComponent<Backend::AbilityButton>() : nullptr;
            if (!button) {
                Log::Warning("the ability button template {} makes no button",
                             Log::OneLine(abilityButtonTemplate));
                // Stops at the first failure, since the same template would fail for the remaining
                // abilities too; the buttons already made stay usable.
                break;
            }
            go->SetName("Ability" + std::to_string(i));
            const int index = static_cast<int>(i);
            button->Init(
                ability, ability->CanUse(*data),
                [this](std::shared_ptr<D::AbilityData> a, int at) { AbilitySelected(a, at); }, index);
            abilityButtons.emplace_back(button);
        }
    }
    // The new buttons were added under the same parent, so the close button is moved behind them
    // in sibling order.
    if (auto* b = closeBtn.Get())
        b->GetTransform().SetAsLastSibling();
    // Also ends a target wait left from the previous monster, so its ability id cannot be combined
    // with the new currentSlot.
    Close();
}

void AbilitySelectionUI::Open() {
    GetGameObject().SetActive(true);
    if (auto* b = abilityBtn.Get())
        b->SetActive(false);
    Reset();
}

void AbilitySelectionUI::Close() {
    GetGameObject().SetActive(false);
    if (auto* b = abilityBtn.Get())
        b->SetActive(true);
    Reset();
    if (auto* audio = Harrowlane::Core::Shell::Audio())
        audio->PlayButtonClick();
}

void AbilitySelectionUI::Reset() {
    for (auto& button : abilityButtons)
        if (auto* b = button.Get())
            b->Highlight(false);
    if (auto* hint = selectMonsterHint.Get())
        hint->SetActive(false);
    // The id and the flag are cleared together: OnMonsterSelected tests only the flag before it
    // uses the id.
    selectedAbilityId.clear();
    waitingForTarget_ = false;
    if (auto* controller = BattleManager::instance())
        controller->SetEnemyMonstersInteractable(false);
}

void AbilitySelectionUI::AbilitySelected(const std::shared_ptr<D::AbilityData>& ability, int index) {
    if (!ability)
        return;
    auto def = ability->Config();
    Log::Info("ability: {}", def ? Log::OneLine(def->Name.value_or("")) : std::string());
    auto* controller = BattleManager::instance();
    // A rest needs no target. The return matters: going on would start a target wait right after
    // Close had cleared it.
    if (def && def->Type == D::AbilityType::Rest) {
        if (controller)
            controller->OnAbilityAction(D::BaseAction::CreateSkipAction(currentSlot));
        Close();
        return;
    }
    // A second choice while waiting simply overwrites the first. A missing id becomes empty, which
    // is why the wait has its own flag.
    selectedAbilityId = ability->Id.value_or("");
    waitingForTarget_ = true;
    RefreshUI(index);
    if (auto* hint = selectMonsterHint.Get())
        hint->SetActive(true);
    if (controller)
        controller->SetEnemyMonstersInteractable(true);
    if (auto* audio = Harrowlane::Core::Shell::Audio())
        audio->PlayButtonClick();
}

void AbilitySelectionUI::OnMonsterSelected(int slot) {
    if (!waitingForTarget_)
        return;  // open with nothing chosen: a tap is no choice
    // Built before Close, whose Reset clears selectedAbilityId. A tap on slot 2 gives TargetSlots
    // {2}, replacing whatever the list held.
    auto action = D::BaseAction::CreateAbilityAction(currentSlot, selectedAbilityId, {});
    action->Ability->TargetSlots = {slot};
    if (auto* controller = BattleManager::instance())
        controller->OnAbilityAction(action);
    Close();
}

void AbilitySelectionUI::RefreshUI(int index) {
    for (std::size_t i = 0; i < abilityButtons.size(); ++i)
        if (auto* b = abilityButtons[i].Get())
            b->Highlight(static_cast<int>(i) == index);
}
