/*
 * Builds a room scene in code: the cameras, the terrain, the keeper, and last the Room that works
 * with them. Register ties one room name to Build ahead of time, while Fallback hands out a
 * builder that decides at load time, from the player's data, whether the scene gets any objects.
 * Both register the templates first, so the encounter address that Build gives the Room is known
 * before any such scene is built.
 */
#include "world/room/RoomScene.h"

#include <memory>

#include "backend/data/PlayerData.h"
#include "backend/net/Server.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ground.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Terrain.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "world/camera/CustomProjection.h"
#include "world/camera/LockCameraZ.h"
#include "world/camera/PixelPerfectCamera.h"
#include "world/characters/EncounterObject.h"
#include "world/characters/Npc.h"
#include "world/control/ExampleCharacterCamera.h"
#include "world/room/AvatarTemplate.h"
#include "world/room/PlayerController.h"
#include "world/room/Room.h"

namespace {

// Before the local avatar comes, the view is from behind and above the spawn area.
constexpr glm::vec3 kWaitingPosition{0.0f, 8.0f, -12.0f};
// Pitched 30 degrees down from a height of 8, the view meets the ground 8 / tan 30 = 13.9 units
// ahead, at about z = 1.9, just past the world origin.
constexpr glm::vec3 kWaitingAngles{30.0f, 0.0f, 0.0f};

// The order follows the references: the rig needs the camera, and the virtual camera needs the rig
// as parent and follow target. Camera and rig start in the same pose, so the waiting view is the
// same before and after the virtual camera takes over.
void BuildCameras() {
    auto& cameraObject = Platform::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(kWaitingPosition);
    cameraObject.GetTransform().SetEulerAngles(kWaitingAngles);
    auto& camera = cameraObject.AddComponent<Platform::Camera>();
    camera.orthographic = false;
    cameraObject.AddComponent<Platform::CameraBrain>();
    cameraObject.AddComponent<harrowlane::pixelperfectcamera::PixelPerfectCamera>();
    cameraObject.AddComponent<CustomProjection>();

    auto& rig = Platform::GameObject::Create(std::string(RoomScene::CameraRigName));
    rig.GetTransform().SetPosition(kWaitingPosition);
    rig.GetTransform().SetEulerAngles(kWaitingAngles);
    rig.AddComponent<ExampleCharacterCamera>().Camera = &camera;

    auto& vcamObject =
        Platform::GameObject::Create(std::string(RoomScene::VirtualCameraName), rig.GetTransform());
    auto& vcam = vcamObject.AddComponent<Platform::VirtualCamera>();
    // Placed at the rig, looking the rig's way (a child that is not turned against it).
    vcam.SetFollow(&rig.GetTransform());
    // The terrain is centred on the origin, so half its size, 40 / 2 = 20, is the z of its north
    // edge.
    vcamObject.AddComponent<LockCameraZ>().m_ZPosition = RoomScene::TerrainSize / 2;
}

}  // namespace

void RoomScene::Build(Platform::Scene /*scene*/, const std::string& roomId) {
    BuildCameras();

    // Terrain and collider share this one object, so a change to the heights or the size reaches
    // both.
    auto data = std::make_shared<Platform::TerrainData>();
    data->size = {TerrainSize, 1.0f, TerrainSize};
    data->SetHeights(2, 2, {0.0f, 0.0f, 0.0f, 0.0f});
    auto& ground = Platform::GameObject::Create("Terrain");
    // The terrain extends from its corner, not its centre: placed at (-20, 0, -20) with a size of
    // 40, it covers -20 to 20 on x and z, with the Room's default start position in the middle.
    ground.GetTransform().SetPosition({-TerrainSize / 2, 0.0f, -TerrainSize / 2});
    auto& terrain = ground.AddComponent<Platform::Terrain>();
    terrain.terrainData = data;
    ground.AddComponent<Platform::TerrainCollider>().terrainData = data;
    // What the renderer draws of it: a flat quad over the whole terrain.
    auto& look = ground.AddComponent<Platform::Ground>();
    look.color = {0.33f, 0.45f, 0.3f, 1.0f};
    look.size = {TerrainSize, TerrainSize};

    auto& keeper = Platform::GameObject::Create("Keeper");
    keeper.SetTag(PlayerController::InteractableTag);
    keeper.GetTransform().SetPosition({-4.0f, 0.0f, 4.0f});
    auto& reach = keeper.AddComponent<Platform::SphereCollider>();
    reach.isTrigger = true;
    reach.radius = CharacterReach;
    auto& keeperLook = keeper.AddComponent<Platform::CameraFacingShape>();
    keeperLook.shape = Platform::CameraFacingShape::Shape::Ellipse;
    keeperLook.color = {0.35f, 0.75f, 0.35f, 1.0f};
    keeperLook.size = {0.8f, 1.8f};
    auto& npc = keeper.AddComponent<Level::Npc>();
    npc.Config = {std::string(CharacterId), "Keeper", "Talk to", false, false};
    npc.shouldFacePlayer = true;

    auto& roomObject = Platform::GameObject::Create("Room");
    // The Room must wake with its settings in place and with the keeper already there, since it
    // lists the loaded characters on waking. It is therefore kept inactive while the fields are
    // filled, and activated as the last step.
    roomObject.SetActive(false);
    auto& room = roomObject.AddComponent<Test::Room>();
    room.RoomId = roomId;
    room.Terrain = &terrain;
    room.EncounterTemplate = std::string(EncounterAddress);
    roomObject.SetActive(true);
}

namespace {
// Runs again for each registered room, so nothing here may depend on a particular room.
void RegisterTemplates() {
    AvatarTemplate::Register();
    Platform::Templates::Register(std::string(RoomScene::EncounterAddress), [](Platform::GameObject& root) {
        // The encounter takes its record and loads its monster's model under itself; the disc marks
        // where it stands, also while the model loads or when the content has none.
        root.AddComponent<Level::EncounterObject>();
        auto& look = root.AddComponent<Platform::CameraFacingShape>();
        look.shape = Platform::CameraFacingShape::Shape::Ellipse;
        look.color = {0.9f, 0.4f, 0.2f, 1.0f};
        look.size = {1.0f, 1.0f};
    });
}
}  // namespace

void RoomScene::Register(const std::string& roomId) {
    RegisterTemplates();
    // The name is captured by value because the builder runs later, when the caller's string may
    // be gone.
    Platform::SceneManager::Register(
        roomId, [roomId](Platform::Scene scene) { Build(scene, roomId); }, true);
}

Platform::SceneBuilder RoomScene::Fallback() {
    RegisterTemplates();
    return [](Platform::Scene scene) {
        // Read on each load rather than when the builder is made, so the room id current at that
        // moment counts. Without player data or a room id, the scene stays empty.
        const auto& player = Backend::Server::PlayerData();
        if (player && player->RoomId && *player->RoomId == scene.Name())
            Build(scene, scene.Name());
    };
}
