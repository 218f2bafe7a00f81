/*
 * Runs the remote-content scene on the real scene manager, frame by frame, and judges it by its
 * log lines, the scenes left loaded and the cached files. Two fixtures register that scene
 * together with a "levels" scene whose builder merely records that it ran. One fixture starts the
 * scene in its constructor and the other waits for Start(), so that faults and the catalog can be
 * set up first. Since a log capture sees nothing logged before it was made, the place where a test
 * creates it decides which lines count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "peers/ContentPeer.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "shell/dev/LoadAssetsFromRemote.h"
#include "shell/dev/RemoteContentTestScene.h"
#include "tests/shell/DownloadFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"

namespace {

using Platform::LogLevel;

// The constructor already starts loading the scene, so a test that cares about the scene's first
// log lines must create its LogCapture before this object.
class RemoteContentScene : public ShellTest::ShellFolders {
public:
    RemoteContentScene() {
        RemoteContentTestScene::Register();
        // The builder captures this, so the fixture has to stay alive while frames can still build
        // "levels".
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
    // Keeps the log's order and repeats while dropping unrelated lines, so an expected line that
    // comes twice or out of order fails the comparison.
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
    // The two raw strings join into one JSON document. Both entries carry the label "remote", so
    // the label alone does not tell the template from the sprite.
    ASSERT_TRUE(Platform::Content::LoadCatalog(
        R"({"entries":[{"address":"Test/Crate","kind":"template","labels":["remote"]},)"
        R"({"address":"Test/Picture","kind":"sprite","file":"none.png","labels":["remote"]}]})",
        "test catalog"));
    // The scene is loaded asynchronously; its buttons can be found by name only after it has been
    // built.
    TestSupport::RunFrames(3);
    struct Case {
        const char* button;
        std::vector<std::string> lines;
    };
    // An empty list is a strict expectation too: the whole Info log is compared, so that button
    // must log no Info line at all.
    const std::vector<Case> cases{
        {"CheckCatalogButton", {"Content: check for catalog update", "Content: no update found!"}},
        {"ClearCacheButton", {}},
        {"GetRemoteContentButton", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A new capture for each button keeps the scene's own start-up lines and the previous
        // button's lines out of the comparison.
        Platform::LogCapture log;
        Platform::GameObject* object = Platform::GameObject::Find(c.button);
        ASSERT_NE(object, nullptr);
        object->GetComponent<Platform::UI::Button>()->onClick.Raise();
        TestSupport::RunFrames(5);
        EXPECT_EQ(log.Texts(LogLevel::Info), c.lines);
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
    // The name "Crate" is given by the template's builder, so finding the object proves that the
    // template was instantiated and not just looked up.
    Platform::GameObject* crate = Platform::GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetTransform().Position(), glm::vec3(0.0f, 0.0f, -6.0f));
}

// The test scene over a content server whose catalog labels three mebibytes "levels".
class RemoteLevels : public ShellTest::ShellFolders {
public:
    static constexpr std::int64_t MiB = 1048576;

    // Prepares the server and the scenes but loads nothing, which leaves room to set faults and
    // fetch the catalog before Start().
    RemoteLevels() {
        DownloadTest::Publish(peer, files);
        // The limited throughput spreads the transfer over several frames; the download test needs
        // that to see at least two progress lines.
        peer.SetThroughput(static_cast<std::size_t>(12 * MiB));
        RemoteContentTestScene::Register();
        Platform::SceneManager::Register(
            "levels", [this](Platform::Scene) { builtAt = Platform::Time::timeAsDouble(); }, true);
    }
    void Start() { Platform::SceneManager::LoadSceneAsync(std::string(RemoteContentTestScene::Name)); }
    static bool TestSceneLoaded() {
        return Platform::SceneManager::GetSceneByName(std::string(RemoteContentTestScene::Name)).IsLoaded();
    }

    TestPeers::ContentPeer peer;
    // Default member initialisers run before the constructor body, so the list is filled when
    // Publish reads it. The sizes add up to 3 MiB, which is where the expected 3145728 bytes and
    // the "/3 MB)" ending come from.
    std::vector<DownloadTest::RemoteFile> files{
        {"Levels/one", "levels/one.json", DownloadTest::Bytes(2 * MiB, 11), {"levels"}},
        {"Levels/two", "levels/two.json", DownloadTest::Bytes(MiB, 12), {"levels"}}};
    // Engine time at which "levels" was built; a negative value means that it never was.
    double builtAt = -1;
};

// Whole content: live progress, "Download complete", and 1 s later "levels" in place of every scene.
// A file cut short: the error line, and the test scene stays.
TEST(LoadAssetsFromRemoteTest, DownloadsTheLevelsThenLoadsThem) {
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "a file cut short" : "whole");
        RemoteLevels levels;
        // The first file still arrives whole, so this case also shows that a partly successful
        // download does not count as complete.
        if (drop)
            levels.peer.SetFault(DownloadTest::kBucket, DownloadTest::kBadge, "levels/two.json",
                                 {.DropAfter = 1000});
        // The catalog has to be there before the scene starts, because the scene takes the size
        // and the list of files from it.
        ASSERT_TRUE(DownloadTest::BootContent(levels.peer));
        Platform::LogCapture log;
        levels.Start();
        double completeAt = -1;
        const bool ended = TestSupport::FramesUntil(
            [&] {
                // The test for a negative value keeps the time of the first sighting. The line is
                // noticed by polling between frames, so the time can be off by a frame, which the
                // bounds below allow for.
                if (completeAt < 0 && log.Contains(LogLevel::Info, "Download complete"))
                    completeAt = Platform::Time::timeAsDouble();
                // Waits for either outcome, so a wrong one ends the wait early and is caught by
                // the checks below instead of running into the time limit.
                return levels.builtAt >= 0 || log.Contains(LogLevel::Error, "Content Download failed!");
            },
            TestSupport::Within(std::chrono::seconds(10)));
        ASSERT_TRUE(ended);
        EXPECT_TRUE(
            log.Contains(LogLevel::Info, "download size byte: " + std::to_string(3 * RemoteLevels::MiB)));
        // The progress goes into the log as it goes, in the developers' format.
        std::vector<std::string> progress;
        for (const std::string& line : log.Texts(LogLevel::Info))
            if (line.ends_with("/3 MB)"))
                progress.push_back(line);
        EXPECT_FALSE(progress.empty());
        if (!drop) {
            EXPECT_GE(progress.size(), 2u);
            // With frames of a thirtieth of a second the accepted gap runs from about 0.983 s to
            // just under 1.1 s.
            EXPECT_GE(levels.builtAt - completeAt, 1.0 - TestSupport::kFrame / 2);
            EXPECT_LT(levels.builtAt - completeAt, 1.0 + 3 * TestSupport::kFrame);
            // builtAt is set while "levels" is being built, so the old scene gets two more frames
            // to go before it is looked for.
            TestSupport::RunFrames(2);
            EXPECT_FALSE(RemoteLevels::TestSceneLoaded());
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
            EXPECT_EQ(DownloadTest::Cached(), DownloadTest::HashesOf(levels.files));
        } else {
            EXPECT_FALSE(log.Contains(LogLevel::Info, "Download complete"));
            // The error line alone does not prove that the scene stays; the extra time would let a
            // delayed load of "levels" show itself.
            TestSupport::FramesAWhile();
            EXPECT_LT(levels.builtAt, 0.0);
            EXPECT_TRUE(RemoteLevels::TestSceneLoaded());
        }
    }
}

// The catalog button against the server: a newer catalog is fetched and its entries become loadable;
// with nothing newer, or no server to ask, the button says there is no update.
TEST(LoadAssetsFromRemoteTest, TheCatalogButtonUpdatesFromTheServer) {
    struct Case {
        std::string name;
        bool booted;  // the catalog already fetched
        bool serverDown;
        std::vector<std::string> lines;
        bool loadable;  // "levels" has entries afterwards
    };
    const std::vector<Case> cases{
        {"a newer catalog",
         false,
         false,
         {"Content: check for catalog update", "Content: update catalog...", "Catalog has been Updated"},
         true},
        {"nothing newer",
         true,
         false,
         {"Content: check for catalog update", "Content: no update found!"},
         true},
        {"no server", false, true, {"Content: check for catalog update", "Content: no update found!"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteLevels levels;
        // The first-frame download fails, so "levels" never replaces the scene under the button.
        levels.peer.SetFault(DownloadTest::kBucket, DownloadTest::kBadge, "levels/one.json", {.Status = 503});
        if (c.booted) {
            ASSERT_TRUE(DownloadTest::BootContent(levels.peer));
        } else {
            // Sets the address without fetching anything: the client knows where to ask but has no
            // catalog yet, so whatever the server offers counts as newer.
            Platform::ContentDelivery::SetRemoteLoadPath(
                levels.peer.LoadPath(DownloadTest::kBucket, DownloadTest::kBadge));
        }
        // Failing the hash request is enough to act as an absent server, and the expected lines
        // show that the failure is reported as "no update found!" and not as an error of its own.
        if (c.serverDown)
            levels.peer.SetFault(DownloadTest::kBucket, DownloadTest::kBadge, "catalog.hash",
                                 {.Status = 503});
        levels.Start();
        TestSupport::RunFrames(3);
        Platform::LogCapture log;
        Platform::GameObject* button = Platform::GameObject::Find("CheckCatalogButton");
        ASSERT_NE(button, nullptr);
        button->GetComponent<Platform::UI::Button>()->onClick.Raise();
        // The failing start-up download may log during the same frames, so only lines with the
        // button's two prefixes are kept. The colon matters: "Content Download failed!" does not
        // match "Content: ".
        auto contentLines = [&] {
            std::vector<std::string> lines;
            for (const std::string& line : log.Texts(LogLevel::Info))
                if (line.starts_with("Content: ") || line.starts_with("Catalog "))
                    lines.push_back(line);
            return lines;
        };
        // Reaching the expected count only ends the wait. The further 100 ms give a surplus line
        // time to appear, and the exact comparison then rejects it.
        EXPECT_TRUE(TestSupport::FramesUntil([&] { return contentLines().size() == c.lines.size(); }));
        TestSupport::FramesAWhile(std::chrono::milliseconds(100));
        EXPECT_EQ(contentLines(), c.lines);
        EXPECT_EQ(!Platform::Content::Locations("levels").empty(), c.loadable);
    }
}

}  // namespace
