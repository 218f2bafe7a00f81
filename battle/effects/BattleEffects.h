#pragma once
// What the battle scene holds for its effects, added to a built controller in one call: the injector on
// the controller's object, the battlefield background (a sprite renderer and a wiggle) and the feedback
// camera that camera clips fly (hidden until a clip plays; its virtual camera outranks the rig's while
// shown), and a wiggle on every position's model holder, so effects can shake the monsters.
namespace Harrowlane::Core::Battle {

class BattleManager;

void AddEffectsTo(BattleManager& battle);

}  // namespace Harrowlane::Core::Battle
