/*
 * Runs the remote content test scene frame by frame and judges it by what it logs and by the
 * objects it places. The RemoteContentScene fixture registers the scene next to a stub "levels"
 * scene and asks for the load, then the tests run frames so that the load and its work can go on.
 * One test leaves the scene to itself; the other presses its buttons through their onClick events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Button.h"
#include "shell/RemoteContentTestScene.h"
#include "tests/shell/ShellFolders.h"
#include "tests/support/Frames.h"

namespace {

using Platform::LogLevel;

class RemoteContentScene : public ShellTest::ShellFolders {
public:
    RemoteContentScene() {
        RemoteContentTestScene::Register();
        // The stub only counts how often it is built, so a count of zero shows that the test scene
        // did not move on. It captures this, so the fixture has to outlive the frames that could
        // build "levels".
        Platform::SceneManager::Register(
            "levels", [this](Platform::Scene) { ++levelsBuilt; }, true);
        Platform::SceneManager::LoadSceneAsync(std::string(RemoteContentTestScene::Name));
    }
    int levelsBuilt = 0;
};

// With everything already fetched the scene says so and stays: "levels" is not loaded.
TEST(LoadAssetsFromRemoteTest, NothingToFetchStaysOnTheTestScene) {
    Platform::LogCapture log;
    RemoteContentScene scene;
    TestSupport::RunFrames(60);
    const std::vector<std::string> expected{"check for content", "download size byte: 0",
                                            "Game Content already downloaded, therefore error here?!"};
    std::vector<std::string> lines;
    // Other Info lines are dropped, but order and repeats are kept, so an expected line logged
    // twice or out of turn fails the comparison.
    for (const std::string& line : log.Texts(LogLevel::Info))
        if (std::find(expected.begin(), expected.end(), line) != expected.end())
            lines.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(scene.levelsBuilt, 0);
    EXPECT_TRUE(Platform::SceneManager::GetSceneByName(std::string(RemoteContentTestScene::Name)).IsLoaded());
}

// The scene's buttons reach the component: the catalog check reports that nothing is newer, and the
// templates labelled "remote" are placed in front of the camera (a sprite of that label is not).
TEST(LoadAssetsFromRemoteTest, ButtonsRunTheirOperations) {
    RemoteContentScene scene;
    Platform::Templates::Register("Test/Crate", [](Platform::GameObject& root) { root.SetName("Crate"); });
    ASSERT_TRUE(Platform::Content::LoadCatalog(
        R"({"entries":[{"address":"Test/Crate","kind":"template","labels":["remote"]},)"
        R"({"address":"Test/Picture","kind":"sprite","file":"none.png","labels":["remote"]}]})",
        "test catalog"));
    TestSupport::RunFrames(3);
    struct Case {
        const char* button;
        std::vector<std::string> lines;
    };
    // The cases share one scene and run in this order. An empty list demands that the button logs
    // nothing at Info level.
    const std::vector<Case> cases{
        {"CheckCatalogButton", {"Content: check for catalog update", "Content: no update found!"}},
        {"ClearCacheButton", {}},
        {"GetRemoteContentButton", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh capture for each case keeps the lines of earlier buttons out of the comparison.
        Platform::LogCapture log;
        Platform::GameObject* object = Platform::GameObject::Find(c.button);
        ASSERT_NE(object, nullptr);
        object->GetComponent<Platform::UI::Button>()->onClick.Raise();
        TestSupport::RunFrames(5);
        EXPECT_EQ(log.Texts(LogLevel::Info), c.lines);
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
    Platform::GameObject* crate = Platform::GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetTransform().Position(), glm::vec3(0.0f, 0.0f, -6.0f));
}

}  // namespace
