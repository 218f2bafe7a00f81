/*
 * Checks how ConfigLoader fetches "/configs", unwraps the JSON text inside the JSON answer and
 * installs the result as the shared Conf. The fixture saves the installed configuration, starts
 * each test with none and restores the old one at the end. LoadOnce starts a load and steps frames
 * until the success or the error callback has run, after which tests compare the counters, the log
 * and the installed version. A separate test without a peer covers FromJson, which reads one
 * record out of a table of JSON texts.
 */
#include "backend/net/ConfigLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/config/Conf.h"
#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "platform/engine/Log.h"
#include "tests/backend/net/WebTestFixture.h"

namespace {

using Backend::ConfigLoader;
using Backend::Server;
using Backend::Gloamkin::Data::Config::Conf;
using Platform::LogCapture;
using Platform::LogLevel;
using TestPeers::HttpPeerResponse;
using TestSupport::FramesUntil;

// The body of "/configs": the document's JSON text, itself encoded as a JSON text value.
std::string DoublyEncoded(const std::string& document) {
    // Dumping a string value adds the outer quotes and escapes the inner ones, so {"a":1} turns
    // into "{\"a\":1}".
    return nlohmann::json(document).dump();
}

std::string Document(const std::string& version) {
    return R"({"Main":{"GameVersion":")" + version + R"("},"Quests":[{"Id":"q1"}]})";
}

class ConfigLoaderTest : public WebTesting::WebFixture {
protected:
    // The installed configuration is copied into previous in the initializer list, before the body
    // clears it; the destructor needs that copy.
    ConfigLoaderTest() : previous(Conf::Data()) {
        Backend::BackendObject::Create();
        Server::SetUrl(peer.BaseUrl());
        Conf::SetData(nullptr);
    }
    ~ConfigLoaderTest() override { Conf::SetData(previous); }

    // Gives nullopt both when no configuration is installed and when it has no Main section, so a
    // test can compare the result directly with a version text.
    std::optional<std::string> Version() const {
        const auto conf = Conf::Data();
        if (!conf || !conf->Main)
            return std::nullopt;
        return conf->Main->GameVersion;
    }

    // Loads once and frames until either callback ran; false when none did in time.
    bool LoadOnce() {
        // Clears what an earlier load left behind, as otherwise the wait below would end at once
        // on old results.
        done = 0;
        errors.clear();
        ConfigLoader::Load([this] { ++done; }, [this](const std::string& e) { errors.push_back(e); });
        return FramesUntil([this] { return done > 0 || !errors.empty(); });
    }

    std::shared_ptr<Conf> previous;
    int done = 0;
    std::vector<std::string> errors;
};

TEST_F(ConfigLoaderTest, InstallsTheDoublyEncodedDocument) {
    const std::string document = Document("2.5.0");
    peer.Route("GET", "/configs", HttpPeerResponse::Json(200, DoublyEncoded(document)));
    LogCapture log;
    ASSERT_TRUE(LoadOnce());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Version(), "2.5.0");
    // The length of the decoded text, as a bare number, and the debug lines of the game server's client.
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::to_string(document.size())));
    const auto info = log.Texts(LogLevel::Info);
    EXPECT_NE(std::find(info.begin(), info.end(), std::to_string(document.size())), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "GET: " + peer.BaseUrl() + "/configs"), info.end());

    const auto request = peer.LastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Target, "/configs");
    EXPECT_EQ(request->Header("Content-Type"), "application/json");
    EXPECT_EQ(request->Header("Accept"), "application/json");
    // The header must be missing altogether, so the configuration can be loaded before any login.
    EXPECT_EQ(request->HeaderCount("Authorization"), 0u);
}

TEST_F(ConfigLoaderTest, LengthIsCountedInCharacters) {
    const std::string document = R"({"Main":{"GameVersion":"é—1"}})";  // 2 non-ASCII characters, 5 bytes
    peer.Route("GET", "/configs", HttpPeerResponse::Json(200, DoublyEncoded(document)));
    LogCapture log;
    ASSERT_TRUE(LoadOnce());
    EXPECT_EQ(done, 1);
    const auto info = log.Texts(LogLevel::Info);
    // In UTF-8 "é" takes 2 bytes and the dash takes 3. Those 5 bytes count as 2 characters, which
    // makes the logged length size() minus 3.
    EXPECT_NE(std::find(info.begin(), info.end(), std::to_string(document.size() - 3)), info.end());
}

TEST_F(ConfigLoaderTest, SecondLoadReplacesTheInstalledConfiguration) {
    peer.Route("GET", "/configs", HttpPeerResponse::Json(200, DoublyEncoded(Document("1.0.0"))));
    ASSERT_TRUE(LoadOnce());
    // Keeps a share in the first configuration, so the test can show that the second load installs
    // a new object instead of changing this one.
    const auto first = Conf::Data();
    peer.Route("GET", "/configs", HttpPeerResponse::Json(200, DoublyEncoded(Document("1.1.0"))));
    ASSERT_TRUE(LoadOnce());
    EXPECT_EQ(Version(), "1.1.0");
    EXPECT_NE(Conf::Data(), first);
    EXPECT_EQ(first->Main->GameVersion, "1.0.0");  // what others still hold is untouched
}

TEST_F(ConfigLoaderTest, AnswersThatDoNotDecodeReachTheErrorCallbackAndKeepTheConfiguration) {
    peer.Route("GET", "/configs", HttpPeerResponse::Json(200, DoublyEncoded(Document("3.0.0"))));
    // A good load first, so that each failing answer below has a configuration that it must leave
    // in place.
    ASSERT_TRUE(LoadOnce());
    struct Case {
        const char* Name;
        std::string Body;
        const char* Says;
    };
    // The cases fail at different stages: the answer is no JSON, it is JSON but not a text value,
    // or the text inside cannot be used as a configuration. The two with 100'000 open brackets go
    // far past the limit of 64 levels, once in the answer and once in the document inside it.
    const std::vector<Case> cases = {
        {"not JSON", "<html>oops</html>", "not JSON"},
        {"empty body", "", "not JSON"},
        {"nested too deeply", std::string(100'000, '['), "nested deeper than 64 levels"},
        {"a document nested too deeply", DoublyEncoded(R"({"Quests":)" + std::string(100'000, '[')),
         "nested deeper than 64 levels"},
        {"document sent once encoded", Document("9.9.9"), "not a JSON text value"},
        {"a number", "42", "not a JSON text value"},
        {"text that is not JSON", DoublyEncoded("{not json"), "could not be read"},
        {"text that is no document", DoublyEncoded("[1,2]"), "could not be read"},
        {"repeated quest ids", DoublyEncoded(R"({"Quests":[{"Id":"a"},{"Id":"a"}]})"), "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        peer.Route("GET", "/configs", HttpPeerResponse::Json(200, c.Body));
        LogCapture log;
        ASSERT_TRUE(LoadOnce());
        EXPECT_EQ(done, 0);
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the prefix.
        EXPECT_EQ(errors[0].rfind("ConfigError: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.Says), std::string::npos) << errors[0];
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "ConfigError: "));
        EXPECT_EQ(Version(), "3.0.0");
    }
}

TEST_F(ConfigLoaderTest, DownloadFailureGivesTheWebRequestText) {
    peer.Route("GET", "/configs", HttpPeerResponse::Text(503, "maintenance"));
    ASSERT_TRUE(LoadOnce());
    EXPECT_EQ(done, 0);
    // A failed download keeps the "WebRequestError: " prefix, which lets a caller tell it from an
    // answer that arrived but could not be used.
    EXPECT_EQ(errors, std::vector<std::string>{"WebRequestError: maintenance"});
}

TEST_F(ConfigLoaderTest, ConnectCanFollowTheLoadDirectly) {
    peer.Route("GET", "/configs", HttpPeerResponse::Json(200, DoublyEncoded(Document("1.0.0"))));
    LogCapture log;
    // Connect is passed as the success callback and so runs after the configuration has arrived.
    // The socket address comes from the same server URL, with ws in place of http and "/ws" added.
    ConfigLoader::Load(&Server::Connect, {});
    ASSERT_TRUE(FramesUntil([&] { return log.Contains(LogLevel::Info, "[WS] connect to url "); }));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[WS] connect to url ws://127.0.0.1:" + std::to_string(peer.Port()) + "/ws"));
    Server::Socket()->Disconnect();
}

// Level starts at 1, so a record that leaves it out can be told from one that sets it to 4.
struct Entry {
    std::string Name;
    int Level = 1;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the same
// namespace as Entry. A missing Name throws, while a missing Level keeps the default.
void from_json(const nlohmann::json& j, Entry& e) {
    j.at("Name").get_to(e.Name);
    if (j.contains("Level"))
        j.at("Level").get_to(e.Level);
}

TEST(ConfigLoaderFromJsonTest, ReadsTheRecordUnderTheKey) {
    const std::map<std::string, std::string> data = {
        {"good", R"({"Name":"gate","Level":4})"},
        {"partial", R"({"Name":"door"})"},
        {"broken", "{oops"},
        {"wrong", R"({"Name":5})"},
        {"deep", R"({"Name":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}"},
    };
    struct Case {
        const char* Key;
        std::string Name;
        int Level;
        bool Warned;
    };
    // A missing key gives the default record without a warning. A text that is broken, has the
    // wrong type or is nested too deeply also gives the default, but with a warning.
    for (const Case& c :
         {Case{"good", "gate", 4, false}, Case{"partial", "door", 1, false}, Case{"missing", "", 1, false},
          Case{"broken", "", 1, true}, Case{"wrong", "", 1, true}, Case{"deep", "", 1, true}}) {
        SCOPED_TRACE(c.Key);
        LogCapture log;
        const Entry e = ConfigLoader::FromJson<Entry>(data, c.Key);
        EXPECT_EQ(e.Name, c.Name);
        EXPECT_EQ(e.Level, c.Level);
        EXPECT_EQ(!log.Texts(LogLevel::Warning).empty(), c.Warned);
    }
}

}  // namespace
