#include "world/characters/OnTriggerDialogue.h"

#include "shell/controls/PlayerControllerControl.h"
#include "world/characters/Npc.h"

void OnTriggerDialogue::OnTriggerEnter(Platform::Collider& other) {
    // The avatar says through its controller whether this client steers it.
    auto* avatar = other.GetComponent<Harrowlane::Core::Managers::PlayerControllerControl>();
    if (!avatar || !avatar->IsControlled() || hasTriggered)
        return;
    hasTriggered = true;
    if (auto* npc = GetComponent<Level::Npc>())
        npc->Interact();
}
