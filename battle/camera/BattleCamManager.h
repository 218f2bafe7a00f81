#pragma once
// The battle's camera rig: three camera objects, each carrying a virtual camera, of which the one shown
// drives the view (the others are hidden): the ground camera over the battlefield (from the first frame
// on), the player-selection camera during the input phase, and the swap rig that pans around a monster
// during a swap (its animator plays "Pan"; stopping it freezes the pan and detaches the rig).
//
// Published as instance() from wake until it is destroyed. Main thread only.
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vcam/VirtualCamera.h"

namespace Harrowlane::Core::Battle {

class BattleCamManager : public Platform::Component {
public:
    std::string TypeName() const override { return "BattleCamManager"; }

    Platform::Ref<Platform::GameObject> battleGroundCam, playerSelectionCam, monsterSwapCam;
    Platform::Ref<Platform::Animator> monsterSwapAnim;
    Platform::Ref<Platform::VirtualCamera> monsterSwapVirtualCamera;

    static BattleCamManager* instance();

    Platform::GameObject* CurrentCam() const { return currentCam_.Get(); }

    void ActivateBattleGroundCam();
    void ActivatePlayerSelectionCam();
    void ActivateMonsterSwapCam(Platform::Transform& parentT);
    void StopMonsterSwapCam();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(Platform::GameObject* cam);

    Platform::Ref<Platform::GameObject> currentCam_;
};

}  // namespace Harrowlane::Core::Battle
