#pragma once
// The battle's effect templates, built by code at their content addresses (EffectCache::Address): the
// swap's "swapout" and "swapin", "resting", "catch", the reaction "Burning", and one per ability effect
// id. Each is an object with an EffectPlayer and its feedback list:
//   Strike        a spark flies from the attacker to the first target, which flickers and shakes; the
//                 attacker plays its attack and the target's damage text and HP bar start as it lands
//   CameraStrike  the same, while the feedback camera flies round the target looking at it
//   Plain         no feedbacks at all (it takes no time)
// The five battle effects use only the attacker (Self) and the background, as they are played without
// targets. Registering is idempotent: a second registration replaces the first.
//
//   EffectTemplates::RegisterBattleEffects();
//   EffectTemplates::RegisterAbilityEffect("Fire Ball", EffectTemplates::Kind::CameraStrike);
#include <string>
#include <string_view>
#include <vector>

namespace Harrowlane::Core::Battle {

struct EffectTemplates {
    enum class Kind { Strike, CameraStrike, Plain };

    static const std::vector<std::string>& BattleEffectIds();
    static void RegisterBattleEffects();
    static void RegisterAbilityEffect(std::string_view effectId, Kind kind = Kind::Strike);
    // One Strike template per id, for a catalog's abilities.
    static void RegisterAbilityEffects(const std::vector<std::string>& effectIds);
};

}  // namespace Harrowlane::Core::Battle
