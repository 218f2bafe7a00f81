#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peers/ContentPeer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/net/NetSettings.h"
#include "shell/dev/LoadAssetsFromRemote.h"
#include "shell/startup/DownloadScene.h"
#include "shell/startup/DownloadUI.h"
#include "tests/shell/DownloadFixture.h"
#include "tests/support/FlowFixture.h"

namespace FlowTest {
namespace {

using Harrowlane::Core::UI::DownloadScene;
using Harrowlane::Core::UI::DownloadUI;

constexpr std::int64_t MiB = 1048576;

TEST(DownloadUITest, ProgressTexts) {
    struct Case {
        std::int64_t downloaded, total;
        std::string text;
    };
    const std::vector<Case> bytes{
        {MiB + MiB / 2, 10 * MiB, "Downloading resources...1MB/10MB"},  // whole mebibytes, toward zero
        {0, 0, "Downloading resources...0MB/0MB"},                      // nothing to fetch
        {MiB - 1, MiB, "Downloading resources...0MB/1MB"},
        {5LL * 1024 * MiB, 5LL * 1024 * MiB, "Downloading resources...5120MB/5120MB"},  // past 32 bits
    };
    for (const auto& c : bytes)
        EXPECT_EQ(DownloadUI::ProgressText(DownloadUI::DefaultPrefix, c.downloaded, c.total), c.text);

    struct Percent {
        float fraction;
        std::string text;
    };
    const std::vector<Percent> percents{
        {0.5f, "50.00%"},
        {0.0f, "0.00%"},
        {1.0f, "100.00%"},
        {0.123456f, "12.35%"},
        {std::numeric_limits<float>::quiet_NaN(), "0.00%"},
    };
    for (const auto& c : percents)
        EXPECT_EQ(DownloadUI::PercentageText(c.fraction), c.text) << c.fraction;

    // The developers' screen: "0" formats take halves away from zero (1.5 MB shows as 2).
    EXPECT_EQ(LoadAssetsFromRemote::ProgressText(0.5f, 3 * MiB), "50% (2/3 MB)");
    EXPECT_EQ(LoadAssetsFromRemote::ProgressText(0.125f, 10 * MiB + MiB / 2), "13% (1/10 MB)");
}

// Scene loads through the content source, with the time each was asked for.
class TimedSource : public StepSource {
public:
    std::map<std::string, double> asked;
    Platform::AsyncOperationPtr LoadScene(const std::string& name, Platform::LoadSceneMode mode) override {
        asked.emplace(name, Platform::Time::timeAsDouble());
        return StepSource::LoadScene(name, mode);
    }
};

// Both labels in turn, 1 s apart; the sound banks start once the second is done; 1 s later the exit
// tweens, and after the transition "mainmenu", without fade or bar. With nothing to fetch both labels
// show 0 of 0 and move on as soon as the download reports done.
TEST(DownloadUITest, OrderAndTiming) {
    Flow flow;
    auto timed = std::make_shared<TimedSource>();
    flow.source = timed;
    Platform::SceneManager::SetSceneSource(timed);
    DownloadScene::Register();
    Platform::LogCapture log;
    flow.game->SceneManager->LoadBaseScene("download", false, false);

    double woke = -1, exitAt = -1;
    std::vector<double> downloads, audio;
    std::size_t seen = 0;
    std::vector<std::string> shows;  // what the screen showed last
    Platform::Ref<DownloadUI> screen;
    for (int i = 0; i < 200 && !timed->asked.contains("mainmenu"); ++i) {
        flow.Frames(1);
        const double now = Platform::Time::timeAsDouble();
        if (auto* found = Platform::FindObjectOfType<DownloadUI>(); found && woke < 0) {
            woke = now;
            screen = found;
        }
        const auto lines = log.Lines();
        for (; seen < lines.size(); ++seen) {
            if (lines[seen].Text == "totalbytes download: 0")
                downloads.push_back(now - woke);
            if (lines[seen].Text == "Failed to load music bank")
                audio.push_back(now - woke);
        }
        if (!screen)
            continue;
        if (exitAt < 0 && screen->exitTweens.size() == 1 && screen->exitTweens[0]->IsPlaying())
            exitAt = now - woke;
        shows = {screen->progressLabel->text(), screen->percentageLabel->text(),
                 std::to_string(screen->fill->fillAmount())};
    }
    ASSERT_TRUE(timed->asked.contains("mainmenu"));
    const double menuAt = timed->asked["mainmenu"] - woke;
    const double frame = TestSupport::kFrame;

    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[0], 0.0);
    // The first download is done one frame after it started; the second starts 1 s later.
    EXPECT_NEAR(downloads[1], frame + 1.0, frame / 2);
    // The game banks start loading (no bank is listed here, so their load fails, unwaited).
    ASSERT_FALSE(audio.empty());
    EXPECT_GT(audio[0], downloads[1]);
    EXPECT_LT(audio[0], exitAt);
    EXPECT_NEAR(exitAt, downloads[1] + frame + 1.0, frame / 2);
    // The scene change unloads "download" first, which takes a frame of its own.
    EXPECT_GE(menuAt, exitAt + 0.5 - frame / 2);
    EXPECT_LE(menuAt, exitAt + 0.5 + 2 * frame);

    EXPECT_EQ(shows, (std::vector<std::string>{"Downloading additional resources...0MB/0MB", "100.00%",
                                               std::to_string(1.0f)}));
    EXPECT_FALSE(flow.AlertUp());
    // Plainly: the overlay showed neither a fade nor a bar.
    EXPECT_EQ(flow.shown, std::vector<Shown>{});
    flow.Frames(6);
    EXPECT_TRUE(Flow::Loaded("mainmenu"));
    EXPECT_FALSE(Flow::Loaded("download"));
}

using DownloadTest::RemoteFile;
using Platform::LogLevel;
using TestPeers::ContentFault;
using TestPeers::ContentPeer;
constexpr std::size_t KiB = 1024;

// Two files of the default label and one of the platform label.
std::vector<RemoteFile> TwoLabels() {
    return {{"Strings/menu", "text/menu.json", DownloadTest::Bytes(300 * KiB, 1), {"default"}},
            {"Strings/items", "text/items.json", DownloadTest::Bytes(200 * KiB, 2), {"default"}},
            {"Strings/desktop", "text/desktop.json", DownloadTest::Bytes(100 * KiB, 3), {"desktop"}}};
}

// The download scene over a content server, its content library booted on the server's catalog.
class Screen : public Flow {
public:
    explicit Screen(ContentPeer& peer) : peer(peer) { DownloadScene::Register(); }

    ::testing::AssertionResult Boot() { return DownloadTest::BootContent(peer); }
    void Start() { game->SceneManager->LoadBaseScene("download", false, false); }
    DownloadUI* Ui() const { return Platform::FindObjectOfType<DownloadUI>(); }

    // Frames (with the scene source's step) until done() holds, within real time; each is watched.
    bool Until(const std::function<bool()>& done, std::function<void()> watch = {}) {
        return TestSupport::FramesUntil(
            [&] {
                source->Tick();
                Record();
                if (watch)
                    watch();
                return done();
            },
            TestSupport::Within(std::chrono::seconds(10)));
    }
    bool UntilMenuOrAlert() {
        return Until([this] { return Loaded("mainmenu") || AlertUp(); });
    }

    ContentPeer& peer;
};

// A file cut short, changed or stalled, in either label: the quit alert, "mainmenu" never follows, the
// download is not tried again, and the cache holds no trace of the bad file (only whole, checked ones).
TEST(DownloadUITest, AFaultInEitherLabelShowsTheAlertAndLeavesNoPartialFile) {
    struct Case {
        std::string name;
        std::string path;
        ContentFault fault;
        bool platform;  // the file is the platform label's
    };
    const std::vector<Case> cases{
        {"a drop in the default label", "text/items.json", {.DropAfter = 50 * KiB}, false},
        {"wrong bytes in the default label", "text/menu.json", {.WrongBytes = true}, false},
        {"a missing file in the default label", "text/menu.json", {.Status = 404}, false},
        {"a drop in the platform label", "text/desktop.json", {.DropAfter = 10 * KiB}, true},
        {"wrong bytes in the platform label", "text/desktop.json", {.WrongBytes = true}, true},
        {"a stall in the platform label", "text/desktop.json", {.StallAfter = 10 * KiB}, true},
    };
    const std::vector<RemoteFile> files = TwoLabels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentPeer peer;
        DownloadTest::Publish(peer, files);
        peer.SetFault(DownloadTest::kBucket, DownloadTest::kBadge, c.path, c.fault);
        Screen screen(peer);
        Platform::Net::NetSettings::Current().HttpStallTimeout = std::chrono::milliseconds(300);
        ASSERT_TRUE(screen.Boot());
        screen.Start();
        ASSERT_TRUE(screen.UntilMenuOrAlert());

        ASSERT_TRUE(screen.AlertUp());
        EXPECT_EQ(screen.AlertText(), std::string("Error / ") + DownloadUI::FailedMessage);
        EXPECT_EQ(screen.ui->alertOkBtn->GetGameObject().GetComponentInChildren<Platform::UI::Text>()->text(),
                  "Quit Game");
        DownloadUI* ui = screen.Ui();
        ASSERT_NE(ui, nullptr);
        const std::string prefix = c.platform ? DownloadUI::PlatformPrefix : DownloadUI::DefaultPrefix;
        EXPECT_EQ(ui->progressLabel->text().substr(0, prefix.size()), prefix);

        std::vector<std::string> whole;  // the hashes of the good files
        for (const auto& f : files)
            if (f.Path != c.path)
                whole.push_back(ContentPeer::HashOf(f.Bytes));
        const std::vector<std::string> cached = DownloadTest::Cached();
        for (const std::string& name : cached)
            EXPECT_NE(std::find(whole.begin(), whole.end(), name), whole.end()) << name;
        if (c.platform) {
            // The default label was whole before the platform label began.
            for (const auto& f : files) {
                if (f.Labels[0] == "default") {
                    EXPECT_NE(std::find(cached.begin(), cached.end(), ContentPeer::HashOf(f.Bytes)),
                              cached.end())
                        << f.Path;
                }
            }
        }

        TestSupport::FramesAWhile();
        EXPECT_FALSE(Flow::Loaded("mainmenu"));
        EXPECT_EQ(peer.RequestCount(DownloadTest::kBucket, DownloadTest::kBadge, c.path), 1u);
        EXPECT_FALSE(Platform::Application::IsQuitRequested());
        screen.ui->AlertOk();
        EXPECT_TRUE(Platform::Application::IsQuitRequested());
    }
}

// A slow server: the texts follow the bytes frame by frame. Where the bytes stop, the screen shows that
// point exactly: whole mebibytes rounded toward zero, and the fraction with two decimals.
TEST(DownloadUITest, ProgressFollowsTheBytesOverFrames) {
    struct Case {
        std::size_t stallAt;
        std::string progress, percentage;
        float fill;
    };
    const std::vector<Case> cases{
        {static_cast<std::size_t>(MiB + MiB / 2), "Downloading resources...1MB/10MB", "15.00%", 0.15f},
        {static_cast<std::size_t>(5 * MiB), "Downloading resources...5MB/10MB", "50.00%", 0.5f},
    };
    const std::vector<RemoteFile> files{
        {"Strings/big", "text/big.json", DownloadTest::Bytes(10 * MiB, 7), {"default"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        ContentPeer peer;
        DownloadTest::Publish(peer, files);
        peer.SetThroughput(8 * MiB);
        peer.SetFault(DownloadTest::kBucket, DownloadTest::kBadge, "text/big.json",
                      {.StallAfter = c.stallAt});
        Screen screen(peer);
        ASSERT_TRUE(screen.Boot());
        Platform::LogCapture log;
        screen.Start();
        std::vector<std::string> seen;  // each new percentage, in order
        auto watch = [&] {
            if (DownloadUI* ui = screen.Ui();
                ui && (seen.empty() || seen.back() != ui->percentageLabel->text()))
                seen.push_back(ui->percentageLabel->text());
        };
        // Until the bytes reach the stall point: the percentage rounds, so it reads c.percentage a few
        // hundred bytes early, while the fill is the exact share.
        ASSERT_TRUE(screen.Until(
            [&] {
                DownloadUI* ui = screen.Ui();
                return ui && std::abs(ui->fill->fillAmount() - c.fill) < 1e-6f;
            },
            watch));
        DownloadUI* ui = screen.Ui();
        EXPECT_EQ(ui->progressLabel->text(), c.progress);
        EXPECT_FLOAT_EQ(ui->fill->fillAmount(), c.fill);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "totalbytes download: " + std::to_string(10 * MiB)));
        // Live: several steps on the way, each further than the last.
        EXPECT_GE(seen.size(), 3u);
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_LT(std::stod(seen[i - 1]), std::stod(seen[i])) << seen[i - 1] << " then " << seen[i];
        // Held where the bytes stopped.
        TestSupport::FramesAWhile(std::chrono::milliseconds(100));
        EXPECT_EQ(ui->percentageLabel->text(), c.percentage);
        EXPECT_FALSE(screen.AlertUp());
    }
}

// Everything fetched once stays fetched: a second start in the same data folder asks the server for no
// content file (nor the unchanged catalog) and passes both labels at 0 of 0.
TEST(DownloadUITest, ARerunInTheSameDataFolderFetchesNothing) {
    ContentPeer peer;
    const std::vector<RemoteFile> files = TwoLabels();
    DownloadTest::Publish(peer, files);
    const std::filesystem::path data =
        std::filesystem::path(::testing::TempDir()) / ("hl-download-rerun-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    struct Run {
        std::int64_t defaultBytes, platformBytes;
        std::size_t fileRequests, catalogRequests;
    };
    const std::vector<Run> runs{
        {DownloadTest::SizeOf(files, "default"), DownloadTest::SizeOf(files, "desktop"), files.size(), 1},
        {0, 0, 0, 0},
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        const Run& run = runs[i];
        peer.ClearCounts();
        Screen screen(peer);
        Platform::Application::SetPersistentDataPath(data.string());
        ASSERT_TRUE(screen.Boot());
        Platform::LogCapture log;
        screen.Start();
        ASSERT_TRUE(screen.UntilMenuOrAlert());
        EXPECT_TRUE(Flow::Loaded("mainmenu"));
        EXPECT_FALSE(screen.AlertUp());
        const auto lines = log.Texts(LogLevel::Info);
        const std::vector<std::string> totals{"totalbytes download: " + std::to_string(run.defaultBytes),
                                              "totalbytes download: " + std::to_string(run.platformBytes)};
        std::vector<std::string> logged;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(logged),
                     [](const std::string& line) { return line.starts_with("totalbytes download: "); });
        EXPECT_EQ(logged, totals);
        std::size_t fileRequests = 0;
        for (const auto& f : files)
            fileRequests += peer.RequestCount(DownloadTest::kBucket, DownloadTest::kBadge, f.Path);
        EXPECT_EQ(fileRequests, run.fileRequests);
        EXPECT_EQ(peer.RequestCount(DownloadTest::kBucket, DownloadTest::kBadge, "catalog.json"),
                  run.catalogRequests);
        EXPECT_EQ(DownloadTest::Cached(), DownloadTest::HashesOf(files));
    }
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace FlowTest
