#pragma once
// Binds an effect instance to the action being played: each feedback's empty target reference is filled
// with the object its battle-object choice names (the attacker's model holder, a target's, or the
// battlefield background), stats updates get the chosen slot's handler and camera clips the feedback
// camera. A component on the battle controller's object; background and feedbackCam are scene values.
//
// Rules. A reference the template already holds stays, and Skip fills nothing, so an instance injected
// twice keeps its first binding; the stats handler and the clip's camera are replaced every time. The
// model holder of a slot is its MonsterObject's object; renderers are taken from the instantiated model.
// A choice that names nothing (no slot, a target beyond those given, a holder without a model) keeps
// the template's reference and logs a warning. Playback calls InjectDependencies after instantiating and
// before InitEffect. Main thread only.
#include <string>
#include <vector>

#include "battle/effects/BattleFeedbacks.h"
#include "battle/effects/EffectPlayer.h"
#include "battle/field/MonsterSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/Wiggle.h"

namespace Harrowlane::Core::Battle {

class FeedbackInjector : public Platform::Component {
public:
    std::string TypeName() const override { return "FeedbackInjector"; }

    Platform::Ref<Platform::GameObject> background, feedbackCam;
    Platform::Ref<MonsterSlot> self;
    std::vector<Platform::Ref<MonsterSlot>> targetMonsters;
    std::vector<Platform::Ref<Platform::GameObject>> monsters;  // not read

    void InjectDependencies(EffectPlayer& effectPlayer, MonsterSlot* attacker,
                            const std::vector<MonsterSlot*>& targets);
    void InjectObjectReferences(Platform::Feedback* feedback);

    Platform::GameObject* GetBattleObject(BattleObject choice, Platform::GameObject* current) const;
    Platform::GameObject* GetBattleTransform(BattleObject choice, Platform::GameObject* current) const {
        return GetBattleObject(choice, current);
    }
    Platform::Wiggle* GetBattleWiggle(BattleObject choice, Platform::Wiggle* current) const;
    Platform::SpriteRenderer* GetBattleRenderer(BattleObject choice, Platform::SpriteRenderer* current) const;
    MonsterSlot* GetBattleMonster(BattleObject choice) const;

private:
    // The model holder the choice names (none for Skip and Background); warns when the choice names a
    // slot that is not there.
    Platform::GameObject* Holder(BattleObject choice) const;
};

}  // namespace Harrowlane::Core::Battle
