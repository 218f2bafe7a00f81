/*
 * Checks the static entry point through which the game reaches its backend components, its
 * addresses and its session. The fixture starts an engine and creates the backend object, whose
 * components the accessors then return. Setup turns an environment and the current settings into
 * addresses, SetUrl picks the game server, and Connect opens the socket at the address SetUrl left
 * behind. Raised records wait for the next frame before their subscribers see them. The session
 * and the settings start anew with each engine, while the account and remote configuration
 * addresses are static, so tests that change them put them back.
 */
#include "backend/net/Server.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/net/BackendObject.h"
#include "backend/net/ServerEnvironment.h"
#include "backend/net/ServerManager.h"
#include "backend/net/ServerSettings.h"
#include "peers/GameServerPeer.h"
#include "platform/account/Settings.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "tests/support/Frames.h"

namespace {

using Backend::AppEnvironment;
using Backend::Server;
using Backend::ServerEnvironment;
using Backend::Common::Data::GameError;
using Backend::Common::Data::GameNote;
using Platform::LogCapture;
using Platform::LogLevel;
using TestSupport::FramesUntil;
using TestSupport::kFrame;

class ServerTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, so the backend object has an engine
    // to be created in.
    ServerTest() { backend = Backend::BackendObject::Create(); }
    // Setup writes the title id to static account settings, which would otherwise carry into the
    // next test. The body runs before the members are destroyed, so the engine is still there.
    ~ServerTest() override { Platform::Account::Settings::SetTitleId(""); }

    Platform::EngineScope engine;
    // A plain pointer that owns nothing. After a test destroys the object and steps a frame, it
    // must not be used again.
    Platform::GameObject* backend = nullptr;
};

// Compares pointers and not just presence: each accessor has to return the very component that
// sits on the backend object, and the store has to work on that same socket.
TEST_F(ServerTest, WakingPublishesTheBackendAndKeepsItAcrossScenes) {
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(Server::Socket(), backend->GetComponent<Backend::Net::SocketClient>());
    EXPECT_EQ(Server::Cloud(), backend->GetComponent<Backend::Net::CloudClient>());
    EXPECT_EQ(Server::Web(), backend->GetComponent<Backend::Net::ServerWebClient>());
    EXPECT_EQ(Server::Account(), backend->GetComponent<Backend::Net::AccountClient>());
    EXPECT_EQ(Server::Manager(), backend->GetComponent<Backend::ServerManager>());
    ASSERT_NE(Server::Store(), nullptr);
    EXPECT_EQ(Server::Store()->Socket(), Server::Socket());
    EXPECT_TRUE(Server::Web()->DebugMode);
    EXPECT_FALSE(Server::Cloud()->DebugMode);
    EXPECT_FALSE(Server::Web()->AuthToken.has_value());
    EXPECT_EQ(backend->GetScene().Name(), "DontDestroyOnLoad");
    // A second request for the backend object gives the same one.
    EXPECT_EQ(Backend::BackendObject::Create(), backend);
}

TEST_F(ServerTest, AccessorsReadAsNoneOnceTheObjectIsGone) {
    Platform::Destroy(*backend);
    // The accessors are read after a full frame, by which time the destruction has been carried
    // out.
    engine->Step(kFrame);
    EXPECT_EQ(Server::Socket(), nullptr);
    EXPECT_EQ(Server::Store(), nullptr);
    EXPECT_EQ(Server::Web(), nullptr);
    // Calls that need the backend say so instead of failing.
    LogCapture log;
    Server::Connect();
    Server::RaiseEvent(GameNote("x"));
    // Connect and RaiseEvent must log one message each. Whether it is an error or a warning is
    // left open, so the two counts are added.
    EXPECT_EQ(log.Texts(LogLevel::Error).size() + log.Texts(LogLevel::Warning).size(), 2u);
}

// Setup is run once per row with the same configuration object apart from its environment, so the
// results differ by environment alone.
TEST_F(ServerTest, SetupAppliesTheEnvironmentTable) {
    // A reference to the live settings that Setup reads. The next line takes a copy, which is what
    // makes restoring them possible.
    Backend::ServerSettings& settings = Backend::ServerSettings::Current();
    const Backend::ServerSettings saved = settings;
    settings.DevTitleId = "DEVTITLE";
    settings.StageCloudHost = "https://stage.cloud.test";
    settings.StageServerUrl = "stage.game.test:9000";
    settings.StageAccountUrl = "https://stage.accounts.test";
    settings.ProdAccountUrl = "https://accounts.prod.test";

    // The expected values of one row. In Stage the cloud, server and account addresses come from
    // the settings changed above, and Dev and Stage share the DevTitleId. Prod takes cloud, server
    // and title from the configuration object and its account address from the settings. The
    // values 3 and -1 lie outside the table and must leave everything as it was.
    struct Case {
        const char* Name;
        AppEnvironment Environment;
        std::string CloudHost, ServerUrl, TitleId, AccountUrl;
    };
    // Each environment logs in at its own account service: a staging or production build never sends
    // its logins to this machine.
    const std::vector<Case> cases = {
        {"Dev", AppEnvironment::Dev, "http://127.0.0.1:7071", "127.0.0.1:5000", "DEVTITLE",
         "http://127.0.0.1:18090"},
        {"Stage", AppEnvironment::Stage, "https://stage.cloud.test", "stage.game.test:9000", "DEVTITLE",
         "https://stage.accounts.test"},
        {"Prod", AppEnvironment::Prod, "https://cloud.prod.test", "prod.game.test:7777", "PRODTITLE",
         "https://accounts.prod.test"},
        {"out of table", static_cast<AppEnvironment>(3), "unchanged", "unchanged", "unchanged",
         "http://unchanged.test"},
        {"negative", static_cast<AppEnvironment>(-1), "unchanged", "unchanged", "unchanged",
         "http://unchanged.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // All four targets are overwritten before each row. A value left over from the previous
        // row can then not pass for a result, and a Setup that does nothing is visible as
        // "unchanged".
        Server::Cloud()->Host = "unchanged";
        Server::ServerUrl() = "unchanged";
        Platform::Account::Settings::SetTitleId("unchanged");
        Platform::Account::Settings::SetBaseUrl("http://unchanged.test");
        ServerEnvironment conf;
        conf.Environment = c.Environment;
        // Filled in for every row, so the Dev and Stage rows also show that these values are
        // ignored there.
        conf.cloudHost = "https://cloud.prod.test";
        conf.ServerURL = "prod.game.test:7777";
        conf.TitleId = "PRODTITLE";
        Server::Setup(conf);
        EXPECT_EQ(Server::Cloud()->Host, c.CloudHost);
        EXPECT_EQ(Server::ServerUrl(), c.ServerUrl);
        EXPECT_EQ(Platform::Account::Settings::TitleId(), c.TitleId);
        EXPECT_EQ(Platform::Account::Settings::BaseUrl(), c.AccountUrl);
    }
    // Writes through the reference into the live settings. The account address is kept apart from
    // them and needs the reset on the next line.
    settings = saved;
    Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
}

// The production cloud address comes from the remote configuration: only an http or https base address
// is taken. Outside development each service on plain http is named in one warning.
TEST_F(ServerTest, SetupChecksTheCloudAddressAndWarnsOfPlainHttpOutsideDevelopment) {
    Backend::ServerSettings& settings = Backend::ServerSettings::Current();
    const Backend::ServerSettings saved = settings;
    // The three addresses mix http and https on purpose: staging warns of its cloud alone, and
    // production warns of its account service in each row.
    settings.StageCloudHost = "http://cloud.stage.test";
    settings.StageAccountUrl = "https://accounts.stage.test";
    settings.ProdAccountUrl = "http://accounts.prod.test";
    // Remote configuration and content start on https, so that in the table below the warnings can
    // come from the cloud and the account service alone.
    Platform::RemoteConfig::SetBaseUrl("https://config.test");
    Platform::ContentDelivery::SetRemoteLoadPath("https://content.test/{BUCKET}/{BADGE}");
    // One Setup call, the cloud address it must leave behind and the warnings it must log. An
    // empty CloudHost means that the configured address was refused, and an empty Warned list
    // means that no warning is allowed.
    struct Case {
        const char* Name;
        AppEnvironment Environment;
        std::string ConfiguredCloud;
        std::string CloudHost;
        std::vector<std::string> Warned;  // a part of each warning, in order
    };
    const std::vector<Case> cases = {
        {"production on https",
         AppEnvironment::Prod,
         "https://cloud.prod.test",
         "https://cloud.prod.test",
         {"account service at http://accounts.prod.test:80"}},
        {"production cloud on http",
         AppEnvironment::Prod,
         "http://cloud.prod.test:8080",
         "http://cloud.prod.test:8080",
         {"cloud at http://cloud.prod.test:8080", "account service"}},
        {"production cloud that is no address",
         AppEnvironment::Prod,
         "cloud.prod.test",
         "",
         {"\"cloud.prod.test\" of the remote configuration is not usable", "account service"}},
        {"production cloud of another scheme",
         AppEnvironment::Prod,
         "ws://cloud.prod.test",
         "",
         {"not an http or https address", "account service"}},
        {"production cloud with a query",
         AppEnvironment::Prod,
         "https://cloud.prod.test/?next=x",
         "",
         {"no query or fragment", "account service"}},
        {"staging cloud on http",
         AppEnvironment::Stage,
         "",
         "http://cloud.stage.test",
         {"cloud at http://cloud.stage.test:80"}},
        {"development on http, as it always is", AppEnvironment::Dev, "", "http://127.0.0.1:7071", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ServerEnvironment conf;
        conf.Environment = c.Environment;
        conf.cloudHost = c.ConfiguredCloud;
        // A new capture for each row, so warnings do not add up over the table.
        LogCapture log;
        Server::Setup(conf);
        EXPECT_EQ(Server::Cloud()->Host, c.CloudHost);
        const auto warnings = log.Texts(LogLevel::Warning);
        // Stops the test on a wrong count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(warnings.size(), c.Warned.size());
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.Warned[i]), std::string::npos) << warnings[i];
    }
    // Remote configuration and content count as services too; the game server's address does not.
    Platform::RemoteConfig::SetBaseUrl("http://config.test");
    Platform::ContentDelivery::SetRemoteLoadPath("http://content.test/{BUCKET}/{BADGE}");
    // With the account service on https as well, the two services switched to http above are the
    // ones left to warn about. The game server's address carries no scheme and adds no warning.
    settings.ProdAccountUrl = "https://accounts.prod.test";
    ServerEnvironment conf;
    conf.Environment = AppEnvironment::Prod;
    conf.cloudHost = "https://cloud.prod.test";
    conf.ServerURL = "game.prod.test:7777";
    LogCapture log;
    Server::Setup(conf);
    const auto warnings = log.Texts(LogLevel::Warning);
    // Two warnings in a fixed order, remote configuration before content.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("remote configuration"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("content"), std::string::npos) << warnings[1];

    settings = saved;
    Platform::RemoteConfig::SetBaseUrl(std::string(Platform::RemoteConfig::DevelopmentBaseUrl));
    Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
}

// Runs Setup on settings nobody has changed, so it checks the built-in account addresses
// themselves.
TEST_F(ServerTest, OnlyTheDevelopmentBuildLogsInOnThisMachine) {
    // A default-made object, independent of the live settings, for comparing with the built-in
    // values at the end.
    const Backend::ServerSettings builtIn;
    struct Case {
        AppEnvironment Environment;
        bool Loopback;
    };
    for (const Case& c : {Case{AppEnvironment::Dev, true}, Case{AppEnvironment::Stage, false},
                          Case{AppEnvironment::Prod, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Environment));
        ServerEnvironment conf;
        conf.Environment = c.Environment;
        Server::Setup(conf);
        const std::string& url = Platform::Account::Settings::BaseUrl();
        // Compared with the flag in both directions: Dev has to be on loopback, and Stage and Prod
        // must not be.
        EXPECT_EQ(url.starts_with("http://127.0.0.1:"), c.Loopback) << url;
        if (!c.Loopback) {
            EXPECT_TRUE(url.starts_with("https://")) << url;
        }
    }
    EXPECT_EQ(builtIn.DevAccountUrl, Platform::Account::Settings::DevelopmentBaseUrl);
    // Staging and production must not share an account service, or logins of one would land at the
    // other.
    EXPECT_NE(builtIn.StageAccountUrl, builtIn.ProdAccountUrl);
    Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
}

TEST_F(ServerTest, SetUrlTakesHostAndPortOnly) {
    struct Case {
        const char* Url;
        const char* WebHost;
        const char* Socket;
    };
    const std::vector<Case> cases = {
        {"http://10.1.2.3:7000", "http://10.1.2.3:7000", "ws://10.1.2.3:7000/ws"},
        {"http://game.example.org", "http://game.example.org:80", "ws://game.example.org:80/ws"},
        {"http://eu1.example.org:8080/ping?region=eu#x", "http://eu1.example.org:8080",
         "ws://eu1.example.org:8080/ws"},
        {"http://[::1]:5000/p", "http://[::1]:5000", "ws://[::1]:5000/ws"},
        {"https://secure.example.org", "http://secure.example.org:443", "ws://secure.example.org:443/ws"},
        {"HTTP://Upper.Example.ORG:81", "http://upper.example.org:81", "ws://upper.example.org:81/ws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Url);
        Server::SetUrl(c.Url);
        EXPECT_EQ(Server::Web()->Host, c.WebHost);
        EXPECT_EQ(Server::SocketAddress(), c.Socket);
    }
}

TEST_F(ServerTest, SetUrlKeepsThePreviousServerForTextThatIsNoAddress) {
    // Gives every refused text below a known server to fall back on.
    Server::SetUrl("http://127.0.0.1:5000");
    // The texts fail for different reasons: no scheme, no host, ports outside 1 to 65535, a user
    // name before the host, a scheme other than http or https, and a space inside the host.
    for (const char* text : {"127.0.0.1:5000", "", "not an address", "http://", "http://host:0",
                             "http://host:99999", "http://user@host:1", "ftp://host", "http://a b:1"}) {
        SCOPED_TRACE(text);
        // Made anew for each text, so the count below means one warning per refused call.
        LogCapture log;
        Server::SetUrl(text);
        EXPECT_EQ(Server::Web()->Host, "http://127.0.0.1:5000");
        EXPECT_EQ(Server::SocketAddress(), "ws://127.0.0.1:5000/ws");
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    }
}

TEST_F(ServerTest, ConnectOpensTheSocketOfTheChosenServer) {
    TestPeers::GameServerPeer peer;
    bool connected = false;
    auto sub = Server::Socket()->OnConnected.Subscribe([&] { connected = true; });
    // The path and query are there to be dropped: the peer must see "/ws" as the target and
    // nothing of "/health?probe=1".
    Server::SetUrl("http://127.0.0.1:" + std::to_string(peer.Port()) + "/health?probe=1");
    LogCapture log;
    Server::Connect();
    // The event is raised while frames run, so waiting without stepping the engine would never see
    // it.
    ASSERT_TRUE(FramesUntil([&] { return connected; }));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[WS] connect to url ws://127.0.0.1:" + std::to_string(peer.Port()) + "/ws"));
    // The client's event and the peer's own records are separate views of the connection. The peer
    // is waited for before its targets are read.
    ASSERT_TRUE(peer.WaitForConnections(1));
    EXPECT_EQ(peer.Targets(), std::vector<std::string>{"/ws"});
    Server::Socket()->Disconnect();
}

TEST_F(ServerTest, RaisedRecordsArriveAsDecodedCopiesThroughTheStore) {
    // Optional strings keep a missing text apart from an empty one, which matters for the record
    // without a message below.
    std::vector<std::optional<std::string>> errors, notes;
    auto a = Server::Store()->OnGameError.Subscribe(
        [&](const std::shared_ptr<GameError>& e) { errors.push_back(e->ErrorMessage); });
    auto b = Server::Store()->OnGameNote.Subscribe(
        [&](const std::shared_ptr<GameNote>& n) { notes.push_back(n->Text); });

    // With its message removed, the record carries no text when encoded. The copy that arrives is
    // constructed afresh and keeps the constructor's "unknown", which shows that it was decoded
    // and not passed on as the same object.
    GameError bare;
    bare.ErrorMessage.reset();
    GameNote note("hello");
    Server::RaiseEvent(bare);
    Server::RaiseEvent(note);
    // The subscriber must still get "hello", because the record is encoded when it is raised and
    // not when it is handled.
    note.Text = "changed after raising";
    EXPECT_TRUE(errors.empty());  // not before the next drain
    engine->Step(kFrame);
    EXPECT_EQ(errors, (std::vector<std::optional<std::string>>{std::string("unknown")}));
    EXPECT_EQ(notes, (std::vector<std::optional<std::string>>{std::string("hello")}));
}

TEST(ServerSessionTest, ANewEngineStartsWithoutThePreviousSession) {
    // Reads all session fields anew on each call, so the same lambda can be used before, during
    // and after an engine's life.
    auto sessionIsEmpty = [] {
        return Server::Token().empty() && Server::TfaCode().empty() && !Server::PlayerInfo() &&
               !Server::PlayerData() && !Server::BattleInfo() && Server::ServerUrl().empty() &&
               !Server::SocketAddress();
    };
    {
        // The session is first seen empty, then filled, so that the later checks have something
        // that could have been left behind.
        Platform::EngineScope engine;
        EXPECT_TRUE(sessionIsEmpty());
        Server::Token() = "ticket";
        Server::TfaCode() = "123456";
        Server::PlayerInfo() = std::make_shared<Backend::Gloamkin::Data::PlayerInfo>();
        Server::PlayerData() = std::make_shared<Backend::Gloamkin::Data::PlayerData>();
        Server::BattleInfo() = std::make_shared<Backend::Gloamkin::Data::BattleInfo>();
        Server::ServerUrl() = "127.0.0.1:5000";
        Server::SetUrl("http://127.0.0.1:5000");
        EXPECT_EQ(Server::Token(), "ticket");
        EXPECT_EQ(Server::TfaCode(), "123456");
        EXPECT_EQ(Server::SocketAddress(), "ws://127.0.0.1:5000/ws");
        EXPECT_FALSE(sessionIsEmpty());
        {
            // An engine made while another runs has its own session, and leaves the outer one alone.
            Platform::EngineScope inner;
            // Empty although the outer engine's session is filled at this moment.
            EXPECT_TRUE(sessionIsEmpty());
            // Written so that the check after this block can tell a session of its own from a
            // shared one.
            Server::Token() = "inner ticket";
        }
        EXPECT_EQ(Server::Token(), "ticket");
        EXPECT_NE(Server::PlayerInfo(), nullptr);
    }
    // Made after the first engine has ended. A session kept in plain static variables would still
    // hold the ticket here.
    Platform::EngineScope engine;
    EXPECT_TRUE(sessionIsEmpty());
}

TEST(ServerSessionTest, ANewEngineStartsWithTheBuiltInSettings) {
    // Made without an engine, so it holds the defaults whatever the current settings are.
    const Backend::ServerSettings builtIn;
    {
        Platform::EngineScope engine;
        // The change is never undone by hand. Ending this engine and starting the next has to be
        // enough.
        Backend::ServerSettings::Current().DevServerUrl = "10.0.0.1:5000";
    }
    Platform::EngineScope engine;
    EXPECT_EQ(Backend::ServerSettings::Current().DevServerUrl, builtIn.DevServerUrl);
}

}  // namespace
