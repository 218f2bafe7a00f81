/*
 * Applies server updates to the room's characters and carries out their reactions to the player.
 * OnUpdateNpc finds the character by its configured id and passes the record to Init, which sets
 * activity and position. LookAtPlayer and ResetRotation both turn through the RotateTowards
 * routine, the second one back to the rotation stored in Start. Interact opens the dialogue
 * through the UI manager, while the animation methods cross-fade on the animator if there is one.
 */
#include "world/characters/Npc.h"

#include <utility>

#include "backend/common/BackendExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/UIManager.h"
#include "world/room/ServerPosition.h"

namespace Level {

using Harrowlane::Core::Managers::GameManager;

std::vector<Platform::Ref<Npc>> Npc::FindAll() {
    std::vector<Platform::Ref<Npc>> out;
    // An update can switch a character on as well as off, so the list has to include inactive
    // ones.
    for (Npc* npc : Platform::FindObjectsOfType<Npc>(true))
        out.emplace_back(npc);
    return out;
}

void Npc::OnUpdateNpc(const std::vector<Platform::Ref<Npc>>& npcs,
                      const Backend::Gloamkin::Data::UpdateNpc& msg) {
    if (!msg.Npc || !msg.Npc->Id) {
        Platform::Log::Warning("UpdateNpc without {}: ignored", msg.Npc ? "an id" : "a character");
        return;
    }
    const std::string& id = *msg.Npc->Id;
    Platform::Log::Info("update npc: {} => {}", Platform::Log::OneLine(id),
                        msg.Npc->IsActive ? "True" : "False");
    for (const auto& ref : npcs) {
        Npc* npc = ref.Get();
        // A reference may have become empty since the list was built. The first character with the
        // id takes the update, and later ones with the same id are not reached.
        if (npc && npc->Config.Id == id) {
            npc->Init(msg.Npc);
            return;
        }
    }
    Platform::Log::Info("npc not found: {}", Platform::Log::OneLine(id));
}

void Npc::Init(std::shared_ptr<Backend::Gloamkin::Data::NpcData> data) {
    if (!data)
        return;
    Data = std::move(data);
    // Activity is set before the position is looked at, so a record with no position or an
    // unusable one still shows or hides the character where it stands.
    GetGameObject().SetActive(Data->IsActive);
    if (!Data->Pos)
        return;
    const glm::vec3 position = Backend::Common::Data::BackendExtensions::ToVector(*Data->Pos);
    if (!Test::ServerPosition::IsUsablePosition(position, "npc " + Config.Id))
        return;
    GetTransform().SetPosition(position);
}

void Npc::Start() {
    // Taken before any turn towards the player, as this is the pose ResetRotation returns to.
    cachedRotation = GetTransform().Rotation();
}

void Npc::LookAtPlayer() {
    if (!shouldFacePlayer)
        return;
    GameManager* game = GameManager::Find();
    // The controller is reached through a type that need not be a component, so the cast may give
    // null, and then no turn starts.
    auto* avatar = game ? dynamic_cast<Platform::Component*>(game->PlayerController()) : nullptr;
    if (!avatar)
        return;
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 to = avatar->GetTransform().Position();
    // The height difference is dropped so that the character turns about the vertical axis and
    // does not tilt towards a player standing higher or lower.
    StartCoroutine(
        RotateTowards(this, Platform::Quaternion::LookRotation({to.x - from.x, 0.0f, to.z - from.z})));
}

void Npc::ResetRotation() {
    if (shouldFacePlayer)
        StartCoroutine(RotateTowards(this, cachedRotation));
}

Platform::Routine Npc::RotateTowards(Platform::Ref<Npc> self, glm::quat target) {
    float elapsed = 0.0f;
    while (elapsed < TurnSeconds) {
        Platform::Transform& transform = self->GetTransform();
        // Each step starts from the current rotation and covers a growing share of what remains:
        // nothing at 0 s, a fifth at 0.4 s. This alone need not arrive, so the target is set
        // exactly after the loop.
        transform.SetRotation(Platform::Quaternion::Lerp(transform.Rotation(), target, elapsed * 0.5f));
        elapsed += Platform::Time::deltaTime();
        co_await Platform::NextFrame{};
    }
    self->GetTransform().SetRotation(target);
    co_await Platform::NextFrame{};
}

void Npc::ShowEmotion(const std::string& emotion) {
    Platform::Log::Info("Emotion showing {}", Platform::Log::OneLine(emotion));
}

void Npc::StopEmotion() {
    Platform::Log::Info("Stopping emotion ");
}

void Npc::ShowAnimation(const std::string& animation) {
    Platform::Log::Info("Animation showing {}", Platform::Log::OneLine(animation));
    if (Platform::Animator* a = animator.Get())
        a->CrossFade(animation, AnimationTransition);
}

void Npc::StopAnimation() {
    Platform::Animator* a = animator.Get();
    // A character already in Idle is left alone, so the animation is not blended into itself.
    if (!a || a->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
        return;
    a->CrossFade("Idle", AnimationTransition);
}

void Npc::Interact() {
    Platform::Log::Info("Interacting with {} ", Platform::Log::OneLine(Config.Id));
    GameManager* game = GameManager::Find();
    if (game && game->UIManager)
        game->UIManager->StartDialogue(*this);
}

std::string Npc::GetInteractionText() const {
    // A prefix of "Talk to" and a name of "Guard" give "Talk to Guard"; with the name hidden the
    // prefix stands alone, without a trailing space.
    return Config.HideName ? Config.InteractionPrefix : Config.InteractionPrefix + " " + Config.Name;
}

bool Npc::IsObjectActive() const {
    return GetGameObject().ActiveSelf();
}

}  // namespace Level
