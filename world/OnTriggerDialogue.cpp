#include "world/OnTriggerDialogue.h"

#include "shell/PlayerControllerControl.h"
#include "world/Npc.h"

void OnTriggerDialogue::OnTriggerEnter(Platform::Collider& other) {
    // The avatar says through its controller whether this client steers it.
    auto* avatar = other.GetComponent<Harrowlane::Core::Managers::PlayerControllerControl>();
    if (!avatar || !avatar->IsControlled() || hasTriggered)
        return;
    hasTriggered = true;
    if (auto* npc = GetComponent<Level::Npc>())
        npc->Interact();
}
