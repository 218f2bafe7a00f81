#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "shell/DownloadScene.h"
#include "shell/DownloadUI.h"
#include "shell/LoadAssetsFromRemote.h"
#include "tests/shell/FlowFixture.h"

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

}  // namespace
}  // namespace FlowTest
