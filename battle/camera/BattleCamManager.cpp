/*
 * Switches the battle view by activating one camera object and hiding the one noted in
 * currentCam_, so both switching paths must keep that field up to date. Plain switches go through
 * Show, while the swap rig is first hung under the monster and aimed at it. Unset references are
 * skipped.
 */
#include "battle/camera/BattleCamManager.h"

#include "platform/engine/Transform.h"

namespace Harrowlane::Core::Battle {

namespace {
Platform::Ref<BattleCamManager>& Published() {
    static Platform::Ref<BattleCamManager> rig;
    return rig;
}
}  // namespace

BattleCamManager* BattleCamManager::instance() {
    return Published().Get();
}

void BattleCamManager::Awake() {
    Published() = this;
}

void BattleCamManager::OnDestroy() {
    // A rig that woke later has already replaced this one and stays published when this one goes.
    if (Published().Get() == this)
        Published() = nullptr;
}

void BattleCamManager::Start() {
    // The ground camera from the first frame on; the others wait hidden.
    for (auto* cam : {playerSelectionCam.Get(), monsterSwapCam.Get()})
        if (cam && cam != battleGroundCam.Get())
            cam->SetActive(false);
    // Emptied first, so Show has no earlier camera to hide.
    currentCam_ = {};
    Show(battleGroundCam.Get());
}

void BattleCamManager::Show(Platform::GameObject* cam) {
    // Asking for the camera already shown does not switch it off and on again.
    if (auto* current = currentCam_.Get(); current && current != cam)
        current->SetActive(false);
    currentCam_ = cam;
    if (cam)
        cam->SetActive(true);
}

void BattleCamManager::ActivateBattleGroundCam() {
    Show(battleGroundCam.Get());
}

void BattleCamManager::ActivatePlayerSelectionCam() {
    Show(playerSelectionCam.Get());
}

void BattleCamManager::ActivateMonsterSwapCam(Platform::Transform& parentT) {
    auto* rig = monsterSwapCam.Get();
    if (auto* current = currentCam_.Get(); current && current != rig)
        current->SetActive(false);
    currentCam_ = rig;
    if (!rig)
        return;
    // Placed and aimed before activation, so a rig coming out of hiding does not appear at its old
    // place.
    rig->GetTransform().SetParent(&parentT, true);
    if (auto* vcam = monsterSwapVirtualCamera.Get())
        vcam->SetLookAt(&parentT);
    rig->SetActive(true);
    // Start time 0 begins the pan from its first frame on each swap.
    if (auto* anim = monsterSwapAnim.Get())
        anim->Play("Pan", 0, 0.0f);
}

void BattleCamManager::StopMonsterSwapCam() {
    if (auto* rig = monsterSwapCam.Get())
        rig->GetTransform().SetParent(nullptr, true);
    if (auto* anim = monsterSwapAnim.Get())
        anim->StopPlayback();
    ActivateBattleGroundCam();
}

}  // namespace Harrowlane::Core::Battle
