/*
 * Builds the scene objects that effects act on and hands the background and the feedback camera to
 * a new FeedbackInjector, which later binds templates to them. The controller's slots need their
 * model holders by then.
 */
#include "battle/effects/BattleEffects.h"

#include "battle/controller/BattleManager.h"
#include "battle/effects/FeedbackInjector.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/feedback/Wiggle.h"
#include "platform/vcam/VirtualCamera.h"

namespace Harrowlane::Core::Battle {

void AddEffectsTo(BattleManager& battle) {
    auto& injector = battle.GetGameObject().AddComponent<FeedbackInjector>();

    auto& background = Platform::GameObject::Create("BattleBackground");
    background.AddComponent<Platform::SpriteRenderer>();
    background.AddComponent<Platform::Wiggle>();
    injector.background = &background;

    auto& cam = Platform::GameObject::Create("FeedbackCam");
    cam.AddComponent<Platform::VirtualCamera>().Priority = 100;
    cam.AddComponent<Platform::Animation>();
    cam.SetActive(false);
    injector.feedbackCam = &cam;

    // Empty slots and slots without a holder are passed over, and a holder that has a wiggle keeps
    // it. A holder made after this call gets none from here.
    for (const auto* side : {&battle.MyMonsters, &battle.OtherMonsters})
        for (const auto& slot : *side)
            if (slot && slot->monsterObj && !slot->monsterObj->GetComponent<Platform::Wiggle>())
                slot->monsterObj->GetGameObject().AddComponent<Platform::Wiggle>();
}

}  // namespace Harrowlane::Core::Battle
