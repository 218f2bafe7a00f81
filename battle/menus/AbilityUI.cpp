/*
 * Fills a tile's name and stamina cost; a null definition is stored but leaves the texts as they
 * were.
 */
#include "battle/menus/AbilityUI.h"

#include <fmt/format.h>

void AbilityUI::Init(std::shared_ptr<const Backend::Gloamkin::Data::Config::AbilityConf> abilityConf) {
    AbilityConf = std::move(abilityConf);
    if (!AbilityConf)
        return;
    if (auto* t = Title.Get())
        t->SetText(AbilityConf->Name.value_or(""));
    if (auto* t = SP.Get())
        t->SetText(AbilityConf->Sp > 0 ? fmt::format("{} Stp", AbilityConf->Sp) : std::string());
}
