#include "platform/remoteconfig/RemoteConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "peers/RemoteConfigPeer.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"

namespace {

using namespace Platform::RemoteConfig;
using json = nlohmann::json;
using TestPeers::RemoteConfigPeer;
using TestSupport::FramesUntil;

constexpr const char* kDevice = "d3v1c3-s3cr3t-0042";

class RemoteConfigTest : public ::testing::Test {
public:
    void SetUp() override {
        SetBaseUrl(peer.BaseUrl() + "/");
        SetEnvironment("staging");
        peer.SetValues("staging", {{"motd", "hello"}, {"maintenance", true}, {"shop", {{"open", 1}}}});
    }
    void TearDown() override {
        SetBaseUrl(std::string(DevelopmentBaseUrl));
        SetEnvironment("");
        SetTimeout(DefaultTimeoutSeconds);
    }

    // Runs one fetch to its end; the statuses the completion event raised.
    std::vector<FetchStatus> FetchToEnd() {
        std::vector<FetchStatus> raised;
        auto sub = OnFetchCompleted().Subscribe([&](FetchStatus status) { raised.push_back(status); });
        EXPECT_TRUE(Fetch({{"deviceId", kDevice}}, {{"version", "1.4.0"}}));
        EXPECT_TRUE(raised.empty()) << "completed inside Fetch";
        EXPECT_EQ(LastStatus(), FetchStatus::Pending);
        // The clock stands still while the answer is on its way: a few hundred fast frames would pass the
        // time-out before a loopback answer on a loaded machine (or one the peer delays) comes in.
        TestSupport::FrameLimits answer;
        answer.HoldClock = [&] { return raised.empty(); };
        EXPECT_TRUE(FramesUntil([&] { return !raised.empty(); }, answer));
        TestSupport::RunFrames(3);
        return raised;
    }

    RemoteConfigPeer peer;
};

TEST_F(RemoteConfigTest, SuccessReadsValuesAndRecordsAttributes) {
    Platform::LogCapture log;
    EXPECT_EQ(FetchToEnd(), std::vector{FetchStatus::Success});
    EXPECT_EQ(LastStatus(), FetchStatus::Success);
    EXPECT_EQ(GetString("motd", "x"), "hello");
    EXPECT_TRUE(GetBool("maintenance", false));
    EXPECT_EQ(GetJsonText("shop"), R"({"open":1})");
    EXPECT_EQ(GetJsonText("motd"), "hello");

    auto fetches = peer.Fetches();
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].Environment, "staging");
    EXPECT_EQ(fetches[0].User, json({{"deviceId", kDevice}}));
    EXPECT_EQ(fetches[0].App, json({{"version", "1.4.0"}}));
    EXPECT_FALSE(log.Contains(kDevice));
}

// 0.0.0.0 reaches the loopback peer on Linux but is not a loopback address: it stands for a plain http
// service elsewhere, which gets the configuration request without the device id.
TEST_F(RemoteConfigTest, TheUsersAttributesStayHomeOverPlainHttpToAnotherMachine) {
    SetBaseUrl("http://0.0.0.0:" + peer.BaseUrl().substr(peer.BaseUrl().rfind(':') + 1));
    Platform::LogCapture log;
    EXPECT_EQ(FetchToEnd(), std::vector{FetchStatus::Success});
    EXPECT_EQ(GetString("motd", "x"), "hello");
    auto fetches = peer.Fetches();
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].User, json::object());
    EXPECT_EQ(fetches[0].App, json({{"version", "1.4.0"}}));
    const auto warnings = log.Texts(Platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("held back"), std::string::npos) << warnings[0];
    EXPECT_FALSE(log.Contains(kDevice));
}

TEST_F(RemoteConfigTest, GettersFallBackOnMissingAndWrongTypes) {
    peer.SetValues("staging", {{"text", "yes"}, {"flag", true}, {"none", nullptr}});
    FetchToEnd();
    struct Case {
        const char* key;
        std::string text;
        bool flag;
        std::string jsonText;
        const char* wrongFor;  // the getter whose type the value is not, named in a warning; none: silent
    };
    const Case cases[] = {
        {"missing", "dflt", false, "{}", nullptr},
        {"none", "dflt", false, "{}", nullptr},
        {"text", "yes", false, "yes", "true or false"},  // a text is no bool
        {"flag", "dflt", true, "true", "a text"},        // a bool is no text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Platform::LogCapture log;
        EXPECT_EQ(GetString(c.key, "dflt"), c.text);
        EXPECT_EQ(GetBool(c.key, false), c.flag);
        EXPECT_EQ(GetJsonText(c.key, "{}"), c.jsonText);
        std::vector<std::string> warnings;
        if (c.wrongFor)
            warnings.push_back(std::string("remote configuration value \"") + c.key + "\" is not " +
                               c.wrongFor + ": using the default");
        EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), warnings);
    }
}

TEST_F(RemoteConfigTest, FailuresCompleteOnceAndKeepTheLastValues) {
    FetchToEnd();
    ASSERT_EQ(GetString("motd"), "hello");
    struct Case {
        const char* name;
        std::string environment;
        int status;
        std::string body;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown environment", "nowhere", 0, "", "HTTP 404"},
        {"error status", "staging", 503, "", "HTTP 503"},
        {"malformed body", "staging", 0, "{\"values\": ", "unreadable answer"},
        {"values not an object", "staging", 0, R"({"values": [1]})", "values"},
        {"no values", "staging", 0, R"({"other": {}})", "no values"},
        {"too deep", "staging", 0,
         R"({"values": {"a": )" + std::string(300, '[') + std::string(300, ']') + "}}", "unreadable answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        SetEnvironment(c.environment);
        peer.FailWith(c.status);
        peer.AnswerWith(c.body);
        EXPECT_EQ(FetchToEnd(), std::vector{FetchStatus::Failed});
        EXPECT_EQ(LastStatus(), FetchStatus::Failed);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, c.logged));
        EXPECT_FALSE(log.Contains(kDevice));
        EXPECT_EQ(GetString("motd"), "hello");
    }
}

TEST_F(RemoteConfigTest, NoAnswerTimesOutOnTheEngineClock) {
    peer.SetNoAnswer(true);
    SetTimeout(2.0);
    std::vector<FetchStatus> raised;
    auto sub = OnFetchCompleted().Subscribe([&](FetchStatus status) { raised.push_back(status); });
    ASSERT_TRUE(Fetch({{"deviceId", kDevice}}, {}));
    // A second fetch while the first is pending starts nothing.
    EXPECT_FALSE(Fetch({}, {}));
    // The clock stands still until the request has reached the peer, which on a loaded machine can take
    // longer than the time-out's worth of fast frames.
    TestSupport::FrameLimits arrive;
    arrive.HoldClock = [&] { return peer.Fetches().empty(); };
    ASSERT_TRUE(FramesUntil([&] { return !peer.Fetches().empty(); }, arrive));
    TestSupport::RunFrames(50);  // 1.67 s on the manual clock: not yet
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(LastStatus(), FetchStatus::Pending);
    TestSupport::FrameLimits limits;
    limits.MaxFrames = 20;
    EXPECT_TRUE(FramesUntil([&] { return !raised.empty(); }, limits));
    TestSupport::RunFrames(10);
    EXPECT_EQ(raised, std::vector{FetchStatus::Failed});
    EXPECT_EQ(peer.Fetches().size(), 1u);
}

TEST_F(RemoteConfigTest, DelayedAnswerWithinTheTimeOutSucceeds) {
    peer.SetDelay(std::chrono::milliseconds(50));
    EXPECT_EQ(FetchToEnd(), std::vector{FetchStatus::Success});
}

}  // namespace
