/*
 * Derives a monster's level, stats and attack list from its Xp, Rank, species number and
 * abilities, using the shared configuration. CalcStats fills Stats, the maximum values; ResetState
 * also copies them to CurrentStats, which SetCurrent then changes one by one. Level follows Xp at
 * once, but Stats keep their old values until CalcStats runs again, so call it after a change of
 * Xp, Rank or Type.
 */
#include "backend/data/MonsterData.h"

#include "backend/data/config/Conf.h"
#include "backend/data/config/MathUtil.h"
#include "platform/engine/Log.h"

namespace Backend::Gloamkin::Data {

using Util::MathUtil;

namespace {

// A missing stat reads as 0, so callers cannot tell it from a stat that is really 0.
std::int32_t Lookup(const StatMap& stats, Stat stat) {
    auto it = stats.find(stat);
    return it == stats.end() ? 0 : it->second;
}

std::string Describe(const MonsterData& monster) {
    return "monster \"" + monster.Id.value_or(std::string()) + "\" (species " + std::to_string(monster.Type) +
           ")";
}

}  // namespace

std::int32_t MonsterData::Level() const {
    return Config::Conf::Level(Xp);
}

std::int32_t MonsterData::MaxLevel() const {
    return Config::Conf::MaxLevel(Rank);
}

MonsterConfPtr MonsterData::Config() const {
    return config_.Get([this](const Config::Conf& conf) { return conf.GetMonster(Type); });
}

// The list is built on the first call and then kept, so later changes to Abilities do not show in
// it. It shares the ability objects with Abilities and leaves out null entries, Rest abilities and
// those without a definition.
const std::vector<std::shared_ptr<AbilityData>>& MonsterData::AttackAbilities() const {
    if (!attackAbilities_) {
        std::vector<std::shared_ptr<AbilityData>> attacks;
        for (const auto& ability : Abilities) {
            if (!ability)
                continue;
            auto definition = ability->Config();
            if (definition && definition->Type != AbilityType::Rest)
                attacks.push_back(ability);
        }
        attackAbilities_ = std::move(attacks);
    }
    return *attackAbilities_;
}

std::int32_t MonsterData::GetCurrent(Stat stat) const {
    return Lookup(CurrentStats, stat);
}

std::int32_t MonsterData::GetMax(Stat stat) const {
    return Lookup(Stats, stat);
}

// Does not compare the value with GetMax; limits are up to the caller.
void MonsterData::SetCurrent(Stat stat, std::int32_t value) {
    CurrentStats.insert_or_assign(stat, value);
}

bool MonsterData::CalcStats() {
    auto conf = Config::Conf::Data();
    if (!conf) {
        Platform::Log::Error("CalcStats: no configuration for {}", Describe(*this));
        return false;
    }
    auto species = Config();
    if (!species) {
        Platform::Log::Error("CalcStats: the configuration has no species for {}", Describe(*this));
        return false;
    }
    // Computed aside and assigned at the end, so a failure never leaves half of the stats new.
    StatMap stats;
    stats.reserve(conf->StatList.size());
    const std::int32_t level = Level();
    for (Stat stat : conf->StatList) {
        auto base = species->BaseStats.find(stat);
        if (base == species->BaseStats.end()) {
            auto name = Common::EnumName(stat).value_or("?");
            Platform::Log::Error("CalcStats: species {} has no base value of {} for {}", Type, name,
                                 Describe(*this));
            return false;
        }
        std::int32_t value = base->second;
        switch (stat) {
            case Stat::ATK:
                value = Config::Conf::CalcATK(value, Rank, level);
                break;
            case Stat::DEF:
                value = Config::Conf::CalcDEF(value, Rank, level);
                break;
            case Stat::HP:
                value = Config::Conf::CalcHP(value, Rank, level);
                break;
            // Other stats do not grow with rank or level; only the species bonus below applies to
            // them.
            default:
                break;
        }
        stats[stat] = MathUtil::RoundToInt(value * species->GetBonus(stat));
    }
    Stats = std::move(stats);
    return true;
}

bool MonsterData::ResetState() {
    if (!CalcStats())
        return false;
    CurrentStats = Stats;
    return true;
}

// The reset must come first: it replaces the whole of CurrentStats and would overwrite hp and sp.
void MonsterData::ResetBattleState(std::int32_t hp, std::int32_t sp) {
    ResetState();
    SetCurrent(Stat::HP, hp);
    SetCurrent(Stat::STA, sp);
}

std::shared_ptr<MonsterData> MonsterData::Clone() const {
    auto copy = std::make_shared<MonsterData>(*this);
    for (const auto& ability : copy->Abilities)
        if (ability)
            ability->Load = 0;
    return copy;
}

// Keeps Xp between 0 and the amount for the highest level of the current rank, so a sum of -5 is
// stored as 0.
void MonsterData::AddXp(std::int32_t xp) {
    Xp = MathUtil::Clamp(MathUtil::WrapAdd(Xp, xp), 0, Config::Conf::Xp(MaxLevel()));
}

}  // namespace Backend::Gloamkin::Data
