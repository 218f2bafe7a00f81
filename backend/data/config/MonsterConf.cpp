/*
 * Looks up a species' abilities and per-stat numbers, with a neutral default for a stat that has
 * no entry.
 */
#include "backend/data/config/MonsterConf.h"

#include "backend/data/config/Conf.h"

namespace Backend::Gloamkin::Data::Config {

const std::vector<std::shared_ptr<const AbilityConf>>& MonsterConf::Abilities() const {
    // The optional tells "not resolved yet" from a resolved but empty list, so an empty result is
    // not looked up again.
    if (!abilities_) {
        auto conf = Conf::Data();
        abilities_ =
            conf ? conf->GetAbilities(AbilityIds) : std::vector<std::shared_ptr<const AbilityConf>>{};
    }
    return *abilities_;
}

std::int32_t MonsterConf::GetStat(Data::Stat stat) const {
    auto it = BaseStats.find(stat);
    return it == BaseStats.end() ? 0 : it->second;
}

double MonsterConf::GetBonus(Data::Stat stat) const {
    auto it = Bonuses.find(stat);
    return it == Bonuses.end() ? 1.0 : it->second;
}

}  // namespace Backend::Gloamkin::Data::Config
