/*
 * Shows the outcome of a battle: the result text, the first two monsters with their ability tiles,
 * and the others as plain panels. Init first removes what an earlier call made and then fills the
 * panels from the new list. The close button plays the exit tweens, waits for the transition and
 * hands over to the controller, which ends the battle scene.
 */
#include "battle/result/BattleResultUI.h"

#include "backend/data/config/MonsterConf.h"
#include "battle/controller/BattleManager.h"
#include "battle/menus/AbilityUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"

using Harrowlane::Core::Battle::BattleManager;

void BattleResultUI::Awake() {
    for (auto* tween : Platform::TweenComponent::FindById(GetGameObject(), "OnEnterResult"))
        entryTweens_.emplace_back(tween);
    for (auto* tween : Platform::TweenComponent::FindById(GetGameObject(), "OnExitResult"))
        exitTweens_.emplace_back(tween);
}

void BattleResultUI::Fill(MonsterMinPanelUI* panel, Platform::GameObject* container,
                          const MonsterPtr& monster) {
    // Without a panel the tiles are skipped as well, so no abilities stand without their monster.
    if (!panel)
        return;
    panel->GetGameObject().SetActive(true);
    panel->Init(monster);
    if (!container)
        return;
    // The panel is already shown at this point; a missing monster or definition only costs the
    // tiles.
    auto conf = monster ? monster->Config() : nullptr;
    if (!conf)
        return;
    auto* controller = BattleManager::instance();
    for (const auto& def : conf->Abilities()) {
        Platform::GameObject* go =
            Platform::Templates::Instantiate(abilityUIMTemplate, container->GetTransform());
        auto* tile = go ? go->GetComponent<AbilityUI>() : nullptr;
        // Ends the filling, since each further ability would use the same failing template.
        if (!tile)
            return;
        tile->Init(def);
        if (controller && tile->abilityIconRenderer)
            controller->LoadAbilitySprite(def->EffectId.value_or(""), *tile->abilityIconRenderer);
    }
}

void BattleResultUI::Init(std::vector<MonsterPtr> monstersData, const std::string& resultText) {
    if (auto* b = closeBtn.Get())
        close_ = b->onClick.Subscribe([this] { CloseResult(); });
    monsters = std::move(monstersData);
    GetGameObject().SetActive(true);
    if (auto* label = resultLabel.Get())
        label->SetText(resultText);
    // A second Init shows the new list only.
    for (auto* container : {abilityContainer0.Get(), abilityContainer1.Get()})
        if (container)
            for (AbilityUI* tile : container->GetComponentsInChildren<AbilityUI>(true))
                Platform::Destroy(&tile->GetGameObject());
    if (auto* squad = squadContainer.Get())
        for (MonsterMinPanelUI* panel : squad->GetComponentsInChildren<MonsterMinPanelUI>(true))
            Platform::Destroy(&panel->GetGameObject());
    // Both start hidden and Fill shows them again, so a list of one monster leaves the second
    // panel hidden, and an empty list leaves both hidden.
    for (auto* panel : {teamMonster0.Get(), teamMonster1.Get()})
        if (panel)
            panel->GetGameObject().SetActive(false);
    if (monsters.empty())
        return;
    Fill(teamMonster0.Get(), abilityContainer0.Get(), monsters[0]);
    if (monsters.size() == 1)
        return;
    Fill(teamMonster1.Get(), abilityContainer1.Get(), monsters[1]);
    auto* squad = squadContainer.Get();
    // Starts after the two team monsters: a list of 4 makes two squad panels, for entries 2 and 3.
    for (std::size_t i = 2; i < monsters.size() && squad; ++i) {
        Platform::GameObject* go =
            Platform::Templates::Instantiate(squadMonsterTemplate, squad->GetTransform());
        if (auto* panel = go ? go->GetComponent<MonsterMinPanelUI>() : nullptr)
            panel->Init(monsters[i]);
    }
}

void BattleResultUI::CloseResult() {
    // Further clicks during the wait return here, so one routine runs and the scene is ended once.
    if (leaving_)
        return;
    leaving_ = true;
    StartCoroutine(CloseResultCR(this));
}

Platform::Routine BattleResultUI::CloseResultCR(Platform::Ref<BattleResultUI> self) {
    for (auto& tween : self->exitTweens_)
        if (auto* t = tween.Get())
            t->Restart(false);
    co_await Platform::WaitForSeconds(Harrowlane::Core::Shell::TransitionSeconds());
    // Only the controller is used after the wait, so the routine does not depend on this component
    // still existing.
    if (auto* controller = BattleManager::instance())
        controller->EndBattleScene();
}
