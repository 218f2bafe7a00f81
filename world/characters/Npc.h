#pragma once
// A non-player character of a room scene. The level designer places it with its NpcConfig; the game
// server decides whether it is present and where it stands (UpdateNpc); the player talks to it through
// the interaction list; during a dialogue it turns to the player and plays named animations.
//
// The room routes the server's changes here:
//
//   npcs = Level::Npc::FindAll();                 // when the room wakes: every character, inactive too
//   Level::Npc::OnUpdateNpc(npcs, *message);      // on each UpdateNpc
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "backend/data/NpcData.h"
#include "backend/data/UpdateNpc.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "shell/controls/IInteractable.h"
#include "shell/controls/NpcControl.h"
#include "world/characters/NpcConfig.h"

namespace Level {

class Npc : public Platform::Component,
            public Harrowlane::Core::Interface::IInteractable,
            public Harrowlane::Core::Managers::NpcControl {
public:
    // Normalised cross-fade of named animations: a quarter of the target state's length.
    static constexpr float AnimationTransition = 0.25f;
    // A turn blends for this long, then lands on its target.
    static constexpr float TurnSeconds = 2.0f;

    std::string TypeName() const override { return "Npc"; }

    NpcConfig Config;
    // The last state the server sent, or none.
    std::shared_ptr<Backend::Gloamkin::Data::NpcData> Data;
    Platform::Ref<Platform::Animator> animator;
    bool shouldFacePlayer = false;

    // Every character the engine has loaded, inactive ones included, in creation order.
    static std::vector<Platform::Ref<Npc>> FindAll();
    // A server change: the first character of npcs with the record's id takes it. A record without a
    // character or an id warns; an id that no character carries logs "npc not found: " + id.
    static void OnUpdateNpc(const std::vector<Platform::Ref<Npc>>& npcs,
                            const Backend::Gloamkin::Data::UpdateNpc& msg);

    // Presence by IsActive; the position when the record has a usable one (else it stays where it stands).
    void Init(std::shared_ptr<Backend::Gloamkin::Data::NpcData> data);

    // Turns to the local avatar (only when shouldFacePlayer), and back to its rest rotation.
    void LookAtPlayer();
    void ResetRotation();
    void ShowEmotion(const std::string& emotion);
    void StopEmotion();
    // Cross-fades to the named state, on whichever layer holds it.
    void ShowAnimation(const std::string& animation);
    // Back to "Idle" unless layer 0 is already there.
    void StopAnimation();

    // The rotation taken on the first frame, the one ResetRotation returns to.
    const glm::quat& CachedRotation() const { return cachedRotation; }

    // IInteractable
    std::string GetID() const override { return Config.Id; }
    void Interact() override;
    std::string GetInteractionText() const override;
    bool IsObjectActive() const override;

protected:
    void Start() override;

private:
    static Platform::Routine RotateTowards(Platform::Ref<Npc> self, glm::quat target);

    glm::quat cachedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Level
