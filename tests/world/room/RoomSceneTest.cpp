// What a person sees of a room scene before their avatar comes: the ground they will walk on below the
// horizon, nothing above it.
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ground.h"
#include "platform/render/Renderer.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"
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

}  // namespace
}  // namespace WorldTest
