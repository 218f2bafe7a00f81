// The room scene as the client builds it: what a person sees before their avatar comes (the ground they
// will walk on below the horizon, nothing above it), and what the server places in it.
#include <string>

#include <gtest/gtest.h>

#include "backend/data/EncounterData.h"
#include "platform/content/Content.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ground.h"
#include "platform/render/Renderer.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"
#include "tests/world/RoomFixture.h"
#include "world/characters/EncounterObject.h"
#include "world/room/RoomScene.h"

namespace WorldTest {
namespace {

TEST(RoomSceneTest, TheRoomsGroundCoversItsTerrainAndIsDrawnBelowTheHorizon) {
    ShellTest::ShellFolders folders;
    std::string error;
    auto renderer =
        Platform::Render::Renderer::OpenOffscreen(Platform::Render::OffscreenSettings({320, 240}), error);
    ASSERT_TRUE(renderer) << error;
    renderer->Attach(folders.Engine());
    RoomScene::Build(Platform::Scene{}, "sandbox_room");
    folders.Engine().Step(TestSupport::kFrame);

    Platform::GameObject* terrain = Platform::GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    const auto* ground = terrain->GetComponent<Platform::Ground>();
    ASSERT_NE(ground, nullptr);
    // The quad runs from the terrain's corner over its whole size.
    EXPECT_EQ(ground->size, glm::vec2(RoomScene::TerrainSize));
    EXPECT_EQ(terrain->GetTransform().Position(),
              glm::vec3(-RoomScene::TerrainSize / 2, 0, -RoomScene::TerrainSize / 2));

    const Platform::Sprite picture = renderer->ReadPixels();
    const glm::u8vec4 bottom = picture.At(160, 230), top = picture.At(160, 5);  // rows top down
    const glm::u8vec4 green(glm::vec4(ground->color.r, ground->color.g, ground->color.b, 1.0f) * 255.0f +
                            0.5f);
    EXPECT_LE(std::abs(bottom.g - green.g) + std::abs(bottom.r - green.r), 2)
        << "the ground under the camera";
    EXPECT_GT(green.g, green.r) << "a green";
    EXPECT_EQ(top, glm::u8vec4(0, 0, 0, 255)) << "nothing drawn above the horizon";
    renderer->Detach();
}

// The scene's own encounter template, not a test's: each EncounterData stands one encounter on the
// room's ground, holding the record and loading the model of its first monster.
TEST(RoomSceneTest, AnEncounterStandsInTheRoomHoldingItsRecordAndLoadingItsModel) {
    RoomWorld world;
    const std::string model = "Assets/Monsters/Models/5.template";
    int modelsMade = 0;
    Platform::Templates::Register(model, [&](Platform::GameObject&) { ++modelsMade; });
    ASSERT_TRUE(Platform::Content::LoadCatalog(
        R"({"entries":[{"address":")" + model + R"(","kind":"template"}]})", "models"));
    RoomScene::Register("room_a");  // its templates over the fixture's
    RoomScene::Build(Platform::Scene{}, "room_a");
    world.Frames(2);
    D::EncounterData encounter;
    encounter.MonsterIds = {5, 8};
    encounter.Pos = {2, 9, 3};
    world.Deliver(encounter);
    world.Frames(3);

    const auto placed = Platform::FindObjectsOfType<Level::EncounterObject>();
    ASSERT_EQ(placed.size(), 1u);
    const Level::EncounterObject& one = *placed.front();
    ASSERT_NE(one.Data, nullptr);
    EXPECT_EQ(one.Data->MonsterIds, (std::vector<std::int32_t>{5, 8}));
    EXPECT_EQ(one.GetTransform().Position(), glm::vec3(2, 0, 3)) << "on the flat terrain";
    EXPECT_EQ(one.monsterAssetRef.Address(), model);
    EXPECT_EQ(modelsMade, 1);
    ASSERT_NE(one.Model(), nullptr);
    EXPECT_EQ(&one.Model()->GetTransform().Parent()->GetGameObject(), &one.GetGameObject());
}

}  // namespace
}  // namespace WorldTest
