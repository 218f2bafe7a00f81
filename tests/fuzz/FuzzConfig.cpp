// Arbitrary text through the configuration reader, and what a read document feeds: the lookups, the
// monster formulas and the quests' story variables. Any crash, sanitizer report or escaped exception
// is a fault.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "backend/data/AbilityData.h"
#include "backend/data/MonsterData.h"
#include "backend/data/StoryVariables.h"
#include "backend/data/config/Conf.h"
#include "platform/engine/Log.h"
#include "tests/fuzz/QuietLog.h"

namespace {

using namespace Backend::Gloamkin::Data;
using Config::Conf;

// Asks for every name as every kind, so values are also read as types they do not have. Starting
// from depth 0, objects are entered down to depth 4. With five names per level that bounds the
// work at 1 + 5 + 25 + 125 + 625 = 781 calls, however deeply the text nests.
void ProbeStoryVariables(const StoryVariables& vars, int depth) {
    for (std::string_view name : {"step", "type", "tasks", "done", ""}) {
        (void)vars.GetBool(name);
        (void)vars.GetInt(name);
        (void)vars.GetText(name);
        if (auto inner = vars.GetObject(name); inner && depth < 4)
            ProbeStoryVariables(*inner, depth + 1);
    }
}

// Installs the document as the shared configuration for the probes and clears it at the end. A
// return added in between would have to clear it too, or this input's data would stay installed
// for the next.
void ProbeConf(const std::shared_ptr<Conf>& conf) {
    Conf::SetData(conf);
    constexpr std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 2, 20,
                                         std::numeric_limits<std::int32_t>::max()};
    for (const auto& species : conf->Monsters) {
        // One value serves as rank, XP, ability level and load alike, so each species gets seven
        // monsters and mixed values are not tried.
        for (std::int32_t rank : extremes) {
            MonsterData monster;
            monster.Type = species->Type;
            monster.Rank = rank;
            monster.Xp = rank;
            for (const auto& id : species->AbilityIds) {
                auto ability = std::make_shared<AbilityData>();
                ability->Id = id;
                ability->Level = rank;
                ability->Load = rank;
                monster.Abilities.push_back(ability);
            }
            monster.ResetState();
            // Xp already equals rank here, so at the maximum the plain sum, 2147483647 twice,
            // would not fit 32 bits.
            monster.AddXp(rank);
            for (const auto& ability : monster.AttackAbilities()) {
                (void)ability->Dmg();
                (void)ability->CanUse(monster);
            }
        }
        (void)species->Abilities();
    }
    // Lookups use keys taken from the document itself; a missing level becomes the empty string.
    for (const auto& zone : conf->Zones)
        (void)conf->GetZone(zone->Level.value_or(""), zone->Id);
    for (const auto& npc : conf->Npcs)
        (void)conf->GetNpc(npc->Id.value_or(""));
    for (const auto& quest : conf->Quests) {
        auto found = conf->GetQuest(quest->Id.value_or(""));
        ProbeStoryVariables(StoryVariables::ParseOrEmpty(found->StoryVars), 0);
    }
    for (const auto& season : conf->Seasons)
        (void)conf->GetSeason(season->Id);
    for (const auto& cap : conf->AbilityCaps)
        (void)conf->GetAbilityCap(cap->MonsterId, cap->MonsterRank);
    for (const auto& upgrade : conf->MonsterUpgrades)
        (void)conf->UpgradeRankItems(upgrade->Element, upgrade->Rank);
    for (const auto& upgrade : conf->AbilityUpgrades)
        (void)conf->UpgradeAbilityItems(upgrade->Element, upgrade->Rank);
    for (const auto& [attacker, row] : conf->Elements)
        for (const auto& [defender, factor] : row)
            (void)conf->ElementModifier(attacker, defender);
    // Levels come from the extremes rather than from the table, so lookups outside its listed
    // levels are tried as well.
    for (const auto& [type, list] : conf->AbilityDamage)
        for (std::int32_t level : extremes)
            (void)conf->GetAbilityDamage(level, type);
    // Main may be absent from a document that was read, hence the check.
    if (conf->Main)
        for (const auto& [item, xp] : conf->Main->ItemXp)
            (void)conf->GetItemXp(item);
    Conf::SetData(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    // The input has no terminating zero, so its length travels with the view.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto conf = Conf::Read(text, &error))
        ProbeConf(conf);
    // The same bytes also go straight to the story variable parser, whether or not they were a
    // configuration; otherwise only text inside a quest of a readable document would reach it.
    ProbeStoryVariables(StoryVariables::Parse(text), 0);
    return 0;
}
