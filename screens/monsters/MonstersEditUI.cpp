/*
 * Rebuilds the monster detail page from whatever monster MonstersUI::Instance() holds as current
 * when Show runs; the page keeps no reference to that monster itself. Show replaces the ability
 * tiles, activates the page and then restarts the tweens Awake collected, while the squad button
 * is bound from enable to disable. MonstersItemsUI at the end shares none of this state.
 */
#include "screens/monsters/MonstersEditUI.h"

#include "battle/menus/AbilityUI.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "screens/monsters/MonsterTexts.h"
#include "screens/monsters/MonstersUI.h"

namespace Harrowlane::Core::UI {

void MonstersEditUI::Awake() {
    entryTweens_ = ScreenBuild::Tweens(GetGameObject(), "MonsterEditEnter");
}

void MonstersEditUI::OnEnable() {
    // The handler captures nothing and looks the screen up at each press, so it holds no pointer
    // that could outlive it; the click sounds even without a screen.
    if (Platform::UI::Button* send = SendToSquad.Get())
        subs_ += send->onClick.Subscribe([] {
            if (MonstersUI* screen = MonstersUI::Instance())
                screen->InitReplace();
            MonsterTexts::ClickSound();
        });
}

void MonstersEditUI::OnDisable() {
    subs_.Clear();
}

void MonstersEditUI::Show() {
    MonstersUI* screen = MonstersUI::Instance();
    const auto monster = screen ? screen->CurrentMonster() : nullptr;
    if (auto* title = Title.Get())
        title->SetText(monster ? MonsterTexts::SpeciesName(*monster) : std::string());
    if (monster)
        if (PotentialWidget* potential = Potential.Get())
            potential->Show(*monster);
    if (Platform::GameObject* container = AbilityContainer.Get()) {
        for (AbilityUI* tile : container->GetComponentsInChildren<AbilityUI>(true))
            Platform::Destroy(&tile->GetGameObject());
        const auto conf = monster ? monster->Config() : nullptr;
        if (conf)
            for (const auto& def : conf->Abilities()) {
                Platform::GameObject* go =
                    Platform::Templates::Instantiate(AbilityUITemplate, container->GetTransform());
                auto* tile = go ? go->GetComponent<AbilityUI>() : nullptr;
                // The template address is the same for each ability, so the loop stops at the
                // first failure and logs one warning instead of one per ability.
                if (!tile) {
                    Platform::Log::Warning("Monster page: no ability tile template at \"{}\"",
                                           AbilityUITemplate);
                    break;
                }
                tile->Init(def);
                if (tile->abilityIconRenderer && screen)
                    screen->LoadAbilitySprite(def->EffectId.value_or(""), *tile->abilityIconRenderer);
            }
    }
    // Activated after filling, so the page appears with its new content, and before the entry
    // tweens restart.
    GetGameObject().SetActive(true);
    PlayEntryAnim();
}

void MonstersEditUI::PlayEntryAnim() {
    ScreenBuild::RestartAll(entryTweens_);
}

void MonstersItemsUI::OnEnable() {
    MonstersUI* screen = MonstersUI::Instance();
    const auto monster = screen ? screen->CurrentMonster() : nullptr;
    Platform::Log::Info("Load Items: {}", monster ? MonsterTexts::SpeciesName(*monster) : std::string());
}

}  // namespace Harrowlane::Core::UI
