#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Terrain.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"
#include "world/control/ExamplePlayer.h"
#include "world/control/TerrainDetector.h"
#include "world/room/AnimEventListener.h"

namespace WorldTest {
namespace {

// A terrain 10 by 10 units at (100, 0, 200), its splat map 2 by 2 cells of three layers.
class TerrainDetectorTest : public ShellTest::ShellFolders, public ::testing::Test {
public:
    void Ground(std::vector<float> weights) {
        auto& go = Platform::GameObject::Create("Terrain");
        go.GetTransform().SetPosition({100, 0, 200});
        auto data = std::make_shared<Platform::TerrainData>();
        data->size = {10, 1, 10};
        ASSERT_TRUE(data->SetAlphamaps(2, 2, 3, std::move(weights)));
        go.AddComponent<Platform::Terrain>().terrainData = data;
    }
};

TEST_F(TerrainDetectorTest, TheDominantLayerIsTheFirstOfTheLargestWeight) {
    // Cells [z][x]: (0,0) (0,1) (1,0) (1,1).
    Ground({0.4f, 0.4f, 0.2f, 0, 0, 0, 0.2f, 0.5f, 0.5f, 0, 0, 1});
    const TerrainDetector detector;
    EXPECT_EQ(detector.numTextures, 3);
    struct Case {
        glm::vec3 at;
        int layer;
    };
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

TEST_F(TerrainDetectorTest, NoTerrainGivesTheFirstLayer) {
    const TerrainDetector detector;
    EXPECT_EQ(detector.numTextures, 0);
    EXPECT_EQ(detector.GetActiveTerrainTextureIdx({1, 0, 1}), 0);
}

// The local player's steps sound by the ground under it: layer 1 is grass, every other layer sand; the
// model's "FootStep" events reach it only through the listener its Init bound.
TEST_F(TerrainDetectorTest, FootstepsSoundByTheGroundLayerFromTheBoundModelOnly) {
    ASSERT_EQ(Platform::Audio::AudioSystem::LoadBankMemory(
                  R"({"name":"Steps","events":[{"path":"event:/SFX/Grass","length":0.2},)"
                  R"({"path":"event:/SFX/Sand","length":0.2}]})"),
              Platform::Audio::Result::Ok);
    // Cells [z][x]: (0,0) grass, (0,1) sand, (1,0) the third layer, (1,1) grass.
    Ground({0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0});
    auto controller = std::make_shared<Platform::AnimatorController>();
    Platform::AnimatorControllerLayer layer;
    layer.name = "Base";
    layer.states = {{"Walk", 1.0f, 1.0f, true, {{"FootStep", 0.5f, ""}}}};
    controller->layers.push_back(layer);
    auto& avatar = Platform::GameObject::Create("Avatar");
    auto& player = avatar.AddComponent<ExamplePlayer>();
    player.GrassFootStep = "event:/SFX/Grass";
    player.SandFootStep = "event:/SFX/Sand";
    for (bool own : {true, false}) {
        auto& model = Platform::GameObject::Create(own ? "Model" : "Someone else's model");
        if (own)
            model.GetTransform().SetParent(&avatar.GetTransform(), false);
        model.AddComponent<Platform::Animator>().runtimeAnimatorController(controller);
        model.AddComponent<AnimEventListener>();
    }
    player.Init(true);
    ASSERT_NE(player.terrainDetector, nullptr);

    struct Case {
        glm::vec3 at;
        const char* sound;
    };
    const Case cases[] = {
        {{101, 0, 201}, "event:/SFX/Grass"},
        {{106, 0, 201}, "event:/SFX/Sand"},
        {{101, 0, 206}, "event:/SFX/Sand"},  // the third layer
        {{109, 0, 209}, "event:/SFX/Grass"},
    };
    for (const Case& c : cases) {
        avatar.GetTransform().SetPosition(c.at);
        Platform::Audio::AudioRecorder recorder;
        // A second of a one-second walk with a step halfway: one step, from the avatar's own model.
        for (int i = 0; i < 30; ++i)
            Engine().Step(TestSupport::kFrame);
        ASSERT_EQ(recorder.Records().size(), 1u) << c.sound;
        EXPECT_EQ(recorder.Records()[0].What, Platform::Audio::AudioRecord::Kind::OneShot);
        EXPECT_EQ(recorder.Records()[0].Path, c.sound);
        EXPECT_EQ(recorder.Records()[0].Position, c.at);
    }
}

TEST_F(TerrainDetectorTest, WithoutTerrainThereIsNoDetectorAndNoStep) {
    auto& player = Platform::GameObject::Create("Avatar").AddComponent<ExamplePlayer>();
    player.GrassFootStep = player.SandFootStep = "event:/SFX/Grass";
    player.Init(true);
    EXPECT_EQ(player.terrainDetector, nullptr);
    Platform::Audio::AudioRecorder recorder;
    player.FootStep();
    EXPECT_TRUE(recorder.Records().empty());
}

}  // namespace
}  // namespace WorldTest
