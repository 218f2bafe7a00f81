#pragma once
// Room scenes: one scene per room name, registered as remote content (its name must be in the content
// catalog to load). Each holds the room's Room (entering the room of its own name), the cameras, a flat
// terrain with its collider and its ground (drawn in a muted green), one character (the keeper, whom
// the server places and the player can talk to in range), and the encounter template (an
// EncounterObject, which shows its monster's model, over a disc). The avatars and the characters' look
// are camera-facing shapes the renderer draws; the avatar and encounter templates are registered with the
// scenes.
//
// Cameras: the rendering camera ("Main Camera") carries the brain that puts it where the live virtual
// camera says, the pixel-perfect sizing and the oblique projection. The follow camera rig
// (ExampleCharacterCamera, which the local avatar takes over) waits behind and above the spawn area
// until then; its virtual camera, a child following the rig, drives the view, and its depth lock keeps
// the camera south of the room's north edge. The oblique projection is left unlinked from the
// pixel-perfect camera, so the room keeps the ordinary view: the oblique view flattens world z into
// screen height, which suits a world laid out on x and y, not these rooms, whose ground is x and z.
//
//   RoomScene::Register("sandbox_room");
//   // GameManager loads it by the player's room id
#include <string>
#include <string_view>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

struct RoomScene {
    static constexpr std::string_view EncounterAddress = "Assets/Encounters/Encounter.prefab";
    static constexpr float TerrainSize = 40.0f;
    static constexpr std::string_view CameraRigName = "CameraRig";
    static constexpr std::string_view VirtualCameraName = "Follow Virtual Camera";
    // The room's character and how far from it the player can talk to it.
    static constexpr std::string_view CharacterId = "keeper";
    static constexpr float CharacterReach = 1.5f;

    // Creates the room's objects in the scene being built.
    static void Build(Platform::Scene scene, const std::string& roomId);
    // Registers Build under the room's name as a remote scene, and the templates its objects use.
    static void Register(const std::string& roomId);
    // Registers the templates, and gives the builder of the remote scenes that have no builder of their
    // own: the player's room (the room the server named) as a room scene; other such scenes load empty.
    // The shell's scene registration installs it (RegisterShellScenes).
    static Platform::SceneBuilder Fallback();
};
