/*
 * Fills one ability button and reports its clicks. Init reads the ability's definition for the
 * title, cost and sprites, sets the usable look, and subscribes a click handler that passes the
 * ability and its index back to the caller. Sprites come from the battle controller, so the texts
 * and the click work without one.
 */
#include "battle/menus/AbilityButton.h"

#include <fmt/format.h>

#include "backend/data/config/Enums.h"
#include "battle/controller/BattleManager.h"

namespace Backend {

namespace D = Gloamkin::Data;

void AbilityButton::Init(std::shared_ptr<D::AbilityData> ability, bool canUse, Selected abilitySelected,
                         int index) {
    if (!ability)
        return;
    auto def = ability->Config();
    if (auto* t = Title.Get())
        t->SetText(def ? def->Name.value_or("") : std::string());
    if (auto* t = SP.Get()) {
        // Stays empty for a rest ability or a missing definition. An ultimate with Load 3 and Lp 5
        // shows "3 / 5"; another ability with Sp 20 shows "20 STP".
        std::string cost;
        if (def && def->Type == D::AbilityType::Ultimate)
            cost = fmt::format("{} / {}", ability->Load, def->Lp);
        else if (def && def->Type != D::AbilityType::Rest)
            cost = fmt::format("{} STP", def->Sp);
        t->SetText(cost);
    }
    if (auto* g = cg.Get())
        g->alpha = canUse ? 1.0f : 0.3f;
    if (auto* b = Button.Get()) {
        b->interactable = canUse;
        // Captures by value because the handler runs after Init has returned; the shared pointer
        // keeps the ability alive until then.
        click_ = b->onClick.Subscribe([ability, abilitySelected, index] {
            if (abilitySelected)
                abilitySelected(ability, index);
        });
    }
    auto* controller = Harrowlane::Core::Battle::BattleManager::instance();
    if (!controller || !def)
        return;
    if (auto* icon = abilityIconRenderer.Get())
        controller->LoadAbilitySprite(def->EffectId.value_or(""), *icon);
    if (auto* element = elementTypeRenderer.Get())
        controller->LoadElementSprite(std::string(Common::EnumName(def->Element).value_or("None")), *element);
}

void AbilityButton::Highlight(bool enable) {
    if (auto* h = HighlightImg.Get())
        h->SetActive(enable);
}

}  // namespace Backend
