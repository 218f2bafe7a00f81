/*
 * Combines the record's own Level and Load with its configured definition to give the damage
 * factor and to decide whether the ability can be used.
 */
#include "backend/data/AbilityData.h"

#include "backend/data/MonsterData.h"
#include "backend/data/config/Conf.h"

namespace Backend::Gloamkin::Data {

AbilityConfPtr AbilityData::Config() const {
    return config_.Get(
        [this](const Config::Conf& conf) { return conf.GetAbility(Id.value_or(std::string())); });
}

double AbilityData::Dmg() const {
    auto definition = Config();
    auto conf = Config::Conf::Data();
    if (!definition || !conf)
        return 0.0;
    // A multiplier of 1.5 with a base damage of 40 gives 60.
    return conf->GetAbilityDamage(Level, definition->Type) * static_cast<double>(definition->Dmg);
}

bool AbilityData::CanUse(const MonsterData& monster) const {
    auto definition = Config();
    if (!definition)
        return false;
    // Only checks the cost and deducts nothing; having exactly the cost is enough.
    switch (definition->Type) {
        case AbilityType::Rest:
            return true;
        case AbilityType::Ultimate:
            return Load >= definition->Lp;
        default:
            return monster.GetCurrent(Stat::STA) >= definition->Sp;
    }
}

}  // namespace Backend::Gloamkin::Data
