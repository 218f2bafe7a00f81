#include "shell/dev/DownloadRequiredContent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "peers/ContentPeer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "shell/ui/ScreenBuild.h"
#include "tests/shell/DownloadFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"

namespace {

using namespace Harrowlane::Core::UI::ScreenBuild;

class RequiredContent : public ShellTest::ShellFolders {
public:
    RequiredContent() { DownloadTest::Publish(peer, files); }

    // A text and the component on a fresh canvas; it starts on the next frame.
    Platform::UI::Text& Add(const std::string& label) {
        Platform::UI::RectTransform& canvas = ScreenCanvas("Required " + label, 0);
        Platform::GameObject& root = canvas.GetGameObject();
        root.SetActive(false);
        Platform::UI::Text& text =
            Label(Stretched("Progress", canvas), 32.0f, Platform::UI::TextAlignment::Left);
        auto& required = root.AddComponent<DownloadRequiredContent>();
        required.progressLabel = text;
        required.required = label;
        root.SetActive(true);
        return text;
    }

    std::size_t FileRequests() const {
        std::size_t n = 0;
        for (const auto& f : files)
            n += peer.RequestCount(DownloadTest::kBucket, DownloadTest::kBadge, f.Path);
        return n;
    }

    TestPeers::ContentPeer peer;
    std::vector<DownloadTest::RemoteFile> files{
        {"Strings/a", "text/a.json", DownloadTest::Bytes(70'000, 21), {"required"}},
        {"Strings/b", "text/b.json", DownloadTest::Bytes(30'000, 22), {"required"}}};
};

// The text once the download has ended shows every byte of it: the last frame's count is written once
// more after the end. A label already fetched, or one with no content, shows 0 of 0 and asks for nothing.
TEST(DownloadRequiredContentTest, TheLastTextCountsEveryByte) {
    RequiredContent content;
    ASSERT_TRUE(DownloadTest::BootContent(content.peer));
    struct Case {
        std::string name, label, text;
        std::size_t requests;  // file requests so far
    };
    const std::vector<Case> cases{
        {"to fetch", "required", "Downloading update 100000B/100000B", 2},
        {"already fetched", "required", "Downloading update 0B/0B", 2},
        {"no content", "nothing", "Downloading update 0B/0B", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::UI::Text& text = content.Add(c.label);
        EXPECT_TRUE(TestSupport::FramesUntil([&] { return text.text() == c.text; },
                                             TestSupport::Within(std::chrono::seconds(10))))
            << text.text();
        TestSupport::FramesAWhile(std::chrono::milliseconds(100));
        EXPECT_EQ(text.text(), c.text);
        EXPECT_EQ(content.FileRequests(), c.requests);
    }
    EXPECT_EQ(DownloadTest::Cached(), DownloadTest::HashesOf(content.files));
}

}  // namespace
