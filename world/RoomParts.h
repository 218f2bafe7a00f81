#pragma once
// What the room asks of the characters and encounter objects of its scene. The characters (Npc) and the
// encounter object implement these; the room finds them by type and never names them.
//
// Main thread only. Pointers are good for the current frame only (their scene may unload).
#include <string>

#include "backend/data/EncounterData.h"
#include "backend/data/NpcData.h"

namespace Level {

class RoomNpc {
public:
    virtual ~RoomNpc() = default;

    // The character's identifier from its scene record, matched exactly against the server's ids.
    virtual std::string NpcId() const = 0;
    // The server sets the character's presence and position.
    virtual void Init(const Backend::Gloamkin::Data::NpcData& data) = 0;

    // Dialogue routing.
    virtual void LookAtPlayer() = 0;
    virtual void ResetRotation() = 0;
    virtual void ShowEmotion(const std::string& emotion) = 0;
    virtual void StopEmotion() = 0;
    virtual void ShowAnimation(const std::string& animation) = 0;
    virtual void StopAnimation() = 0;

protected:
    RoomNpc() = default;
    RoomNpc(const RoomNpc&) = default;
    RoomNpc& operator=(const RoomNpc&) = default;
};

class RoomEncounter {
public:
    virtual ~RoomEncounter() = default;

    // The server placed a wild encounter here.
    virtual void Init(const Backend::Gloamkin::Data::EncounterData& data) = 0;

protected:
    RoomEncounter() = default;
    RoomEncounter(const RoomEncounter&) = default;
    RoomEncounter& operator=(const RoomEncounter&) = default;
};

}  // namespace Level
