#pragma once
// Room scenes: one scene per room name, registered as remote content (its name must be in the content
// catalog to load). Each holds the room's Room (entering the room of its own name), a main camera
// behind and above the spawn area, a flat terrain with its collider, one character (the keeper, whom
// the server places and the player can talk to in range), and the encounter template. The
// avatars and the characters' look are billboards the renderer draws; the avatar template is
// registered with the scenes.
//
//   RoomScene::Register("sandbox_room");
//   // GameManager loads it by the player's room id
#include <string>
#include <string_view>

#include "platform/engine/Scene.h"

struct RoomScene {
    static constexpr std::string_view EncounterAddress = "Assets/Encounters/Encounter.prefab";
    static constexpr float TerrainSize = 40.0f;
    // The room's character and how far from it the player can talk to it.
    static constexpr std::string_view CharacterId = "keeper";
    static constexpr float CharacterReach = 1.5f;

    // Creates the room's objects in the scene being built.
    static void Build(Platform::Scene scene, const std::string& roomId);
    // Registers Build under the room's name as a remote scene, and the templates its objects use.
    static void Register(const std::string& roomId);
    // Builds any remote scene that has no builder of its own and is the player's room (the room the
    // server named) as a room scene; other such scenes load empty. Registers the templates.
    static void RegisterFallback();
};
