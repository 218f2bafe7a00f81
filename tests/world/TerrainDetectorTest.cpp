/*
 * Builds a small terrain and checks which layer index the detector reports for world positions,
 * then plays a walk animation to check that its footstep events reach the player through a
 * listener. The detector already knows its layer count once constructed, so the terrain has to be
 * created first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Terrain.h"
#include "tests/shell/ShellFolders.h"
#include "tests/support/Frames.h"
#include "world/AnimEventListener.h"
#include "world/TerrainDetector.h"

namespace WorldTest {
namespace {

// A terrain 10 by 10 units at (100, 0, 200), its splat map 2 by 2 cells of three layers.
class TerrainDetectorTest : public ShellTest::ShellFolders, public ::testing::Test {
public:
    // Weights run by layer, then x, then z: 2 x 2 x 3 = 12 values, so cell (1,0) starts at index
    // 6.
    void Ground(std::vector<float> weights) {
        auto& go = Platform::GameObject::Create("Terrain");
        go.GetTransform().SetPosition({100, 0, 200});
        auto data = std::make_shared<Platform::TerrainData>();
        data->size = {10, 1, 10};
        ASSERT_TRUE(data->SetAlphamaps(2, 2, 3, std::move(weights)));
        go.AddComponent<Platform::Terrain>().terrainData = data;
    }
};

// On a tie the lower index wins: (0.2, 0.5, 0.5) gives 1, and a cell of zeros gives 0.
TEST_F(TerrainDetectorTest, TheDominantLayerIsTheFirstOfTheLargestWeight) {
    // Cells [z][x]: (0,0) (0,1) (1,0) (1,1).
    Ground({0.4f, 0.4f, 0.2f, 0, 0, 0, 0.2f, 0.5f, 0.5f, 0, 0, 1});
    const TerrainDetector detector;
    EXPECT_EQ(detector.numTextures, 3);
    struct Case {
        glm::vec3 at;
        int layer;
    };
    // In cells, x 106 is (106 - 100) / 10 * 2 = 1.2, so column 1. x 99.5 is -0.1, which truncates
    // to 0 where rounding down would give -1 and fall off the map.
    const Case cases[] = {
        {{101, 0, 201}, 0},    // (0.4, 0.4, 0.2)
        {{106, 0, 201}, 0},    // (0, 0, 0)
        {{101, 0, 206}, 1},    // (0.2, 0.5, 0.5)
        {{109, 0, 209}, 2},    // (0, 0, 1)
        {{99.5f, 0, 206}, 1},  // a little before the edge: truncated into the first column
        {{90, 0, 201}, 0},     // off the map
        {{111, 0, 209}, 0},    // past the far edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(detector.GetActiveTerrainTextureIdx(c.at), c.layer) << c.at.x << "," << c.at.z;
}

// Index 0 also stands for a real first layer; only numTextures tells the two apart.
TEST_F(TerrainDetectorTest, NoTerrainGivesTheFirstLayer) {
    const TerrainDetector detector;
    EXPECT_EQ(detector.numTextures, 0);
    EXPECT_EQ(detector.GetActiveTerrainTextureIdx({1, 0, 1}), 0);
}

TEST_F(TerrainDetectorTest, OnlyABoundListenerRelaysFootsteps) {
    auto controller = std::make_shared<Platform::AnimatorController>();
    Platform::AnimatorControllerLayer layer;
    layer.name = "Base";
    layer.states = {{"Walk", 1.0f, 1.0f, true, {{"FootStep", 0.5f, ""}}}};
    controller->layers.push_back(layer);
    auto& avatar = Platform::GameObject::Create("Avatar");
    auto& player = avatar.AddComponent<ExamplePlayer>();
    std::vector<AnimEventListener*> listeners;
    // Both models play the same controller, so the second listener meets the same events without a
    // player to pass them to.
    for (bool bound : {true, false}) {
        auto& model = Platform::GameObject::Create(bound ? "Bound" : "Unbound");
        model.AddComponent<Platform::Animator>().runtimeAnimatorController(controller);
        auto& listener = model.AddComponent<AnimEventListener>();
        if (bound)
            listener.Init(&player);
        listeners.push_back(&listener);
    }
    // The steps fall at 0.5 s and 1.5 s, well clear of the end, so rounding in the frame time
    // cannot change the count.
    for (int i = 0; i < 60; ++i)
        Engine().Step(TestSupport::kFrame);
    // Two seconds of a one-second walk with a step halfway: two steps, from the bound model only.
    EXPECT_EQ(player.footSteps, 2);
}

}  // namespace
}  // namespace WorldTest
