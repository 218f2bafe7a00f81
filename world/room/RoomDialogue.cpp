// The room's dialogue routing: what the dialogue box asks of the room's characters and of the local
// avatar while a dialogue plays, by character id. It searches the list CacheNPCs took when the dialogue
// started, so a character loaded since is not found; an id no character carries does nothing.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "shell/managers/GameManager.h"
#include "world/room/Room.h"

namespace Test {

using Harrowlane::Core::Managers::GameManager;
using Platform::Log;

namespace {

// "player", in any capitals, names the local avatar.
bool IsPlayerId(const std::string& npcID) {
    std::string lower = npcID;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "player";
}

Level::Npc* FindIn(const std::vector<Platform::Ref<Level::Npc>>& list, const std::string& id) {
    for (const auto& ref : list)
        if (Level::Npc* npc = ref.Get(); npc && npc->Config.Id == id)
            return npc;
    return nullptr;
}

PlayerController* LocalAvatar() {
    GameManager* game = GameManager::Find();
    return game ? dynamic_cast<PlayerController*>(game->PlayerController()) : nullptr;
}

}  // namespace

void Room::CacheNPCs() {
    npcs = Level::Npc::FindAll();
}

void Room::NPCLookAtPlayer(const std::string& npcID) {
    if (IsPlayerId(npcID))
        return;
    Log::Info("NPCLookAtPlayer on {} ", Log::OneLine(npcID));
    if (Level::Npc* npc = FindIn(npcs, npcID))
        npc->LookAtPlayer();
}

void Room::NPCResetRotation(const std::string& npcID) {
    if (IsPlayerId(npcID))
        return;
    Log::Info("NPCResetRotation on {} ", Log::OneLine(npcID));
    if (Level::Npc* npc = FindIn(npcs, npcID))
        npc->ResetRotation();
}

void Room::ShowEmotion(const std::string& npcID, const std::string& emotion) {
    Log::Info("Emotion showing {} on {} ", Log::OneLine(emotion), Log::OneLine(npcID));
    if (IsPlayerId(npcID)) {
        if (PlayerController* local = LocalAvatar())
            local->ShowEmotion(emotion);
    } else if (Level::Npc* npc = FindIn(npcs, npcID)) {
        npc->ShowEmotion(emotion);
    }
}

void Room::StopEmotion(const std::string& npcID) {
    Log::Info("Stopping showing emotion on {} ", Log::OneLine(npcID));
    if (IsPlayerId(npcID)) {
        if (PlayerController* local = LocalAvatar())
            local->StopEmotion();
    } else if (Level::Npc* npc = FindIn(npcs, npcID)) {
        npc->StopEmotion();
    }
}

void Room::ShowAnimation(const std::string& npcID, const std::string& animation) {
    Log::Info("Animation showing {} on {} ", Log::OneLine(animation), Log::OneLine(npcID));
    if (IsPlayerId(npcID)) {
        if (PlayerController* local = LocalAvatar())
            local->ShowAnimation(animation);
    } else if (Level::Npc* npc = FindIn(npcs, npcID)) {
        npc->ShowAnimation(animation);
    }
}

void Room::StopAnimation(const std::string& npcID) {
    const Platform::Animator* own = GetComponent<Platform::Animator>();
    Log::Info("Animation stoping {} on {} ", own ? own->Name() : std::string("null"), Log::OneLine(npcID));
    if (IsPlayerId(npcID)) {
        if (PlayerController* local = LocalAvatar())
            local->StopAnimation();
    } else if (Level::Npc* npc = FindIn(npcs, npcID)) {
        npc->StopAnimation();
    }
}

}  // namespace Test
