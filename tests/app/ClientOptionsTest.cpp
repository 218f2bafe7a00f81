#include "app/ClientOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "backend/net/ServerSettings.h"
#include "platform/account/Settings.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Engine.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "shell/data/AppConf.h"
#include "shell/startup/MainMenuSettings.h"

namespace {

using Harrowlane::App::ClientOptions;
using Harrowlane::Core::UI::MainMenuSettings;

// Parses a command line (without the program's name) into fresh options; false when CLI11 refuses it.
bool Parse(ClientOptions& options, std::vector<std::string> args) {
    CLI::App cli;
    options.AddTo(cli);
    std::reverse(args.begin(), args.end());
    try {
        cli.parse(args);
        return true;
    } catch (const CLI::ParseError&) {
        return false;
    }
}

class ClientOptionsTest : public ::testing::Test {
protected:
    ~ClientOptionsTest() override {
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
    }
    Platform::EngineScope engine;
};

// Where each environment's services are once Server::Setup has picked the environment.
TEST_F(ClientOptionsTest, TheGivenAddressesHoldInTheEnvironmentsTheyCover) {
    ClientOptions options;
    ASSERT_TRUE(Parse(options, {"--account-url", "http://127.0.0.1:40001/", "--cloud-url",
                                "http://127.0.0.1:40002", "--server-url", "127.0.0.1:40003", "--config-url",
                                "http://127.0.0.1:40004", "--content-url", "http://127.0.0.1:40005/"}));
    options.Apply();
    EXPECT_EQ(Platform::RemoteConfig::BaseUrl(), "http://127.0.0.1:40004");
    EXPECT_EQ(Platform::ContentDelivery::RemoteLoadPath(), "http://127.0.0.1:40005/{BUCKET}/{BADGE}");
    // The main menu's stand-in for every server in development, and its choice before any.
    EXPECT_EQ(MainMenuSettings::Current().DevServerUrl, "http://127.0.0.1:40003");
    EXPECT_EQ(MainMenuSettings::Current().DefaultServerUrl, "http://127.0.0.1:40003");

    Backend::BackendObject::Create();
    struct Case {
        Harrowlane::AppEnvironment Environment;
        const char* Cloud;
        const char* Server;
    };
    // Production takes its cloud and game server from the remote configuration; the account service
    // follows the option everywhere, so a fallback to production still logs in at the given backend.
    for (const Case& c :
         {Case{Harrowlane::AppEnvironment::Dev, "http://127.0.0.1:40002", "127.0.0.1:40003"},
          Case{Harrowlane::AppEnvironment::Stage, "http://127.0.0.1:40002", "127.0.0.1:40003"},
          Case{Harrowlane::AppEnvironment::Prod, "https://cloud.remote.test", "remote.test:1"}}) {
        SCOPED_TRACE(Harrowlane::AppEnvironmentName(c.Environment));
        Harrowlane::AppConf conf;
        conf.Environment = c.Environment;
        conf.cloudHost = "https://cloud.remote.test";
        conf.ServerURL = "remote.test:1";
        Backend::Server::Setup(conf.ForServer());
        EXPECT_EQ(Platform::Account::Settings::BaseUrl(), "http://127.0.0.1:40001");
        EXPECT_EQ(Backend::Server::Cloud()->Host, c.Cloud);
        EXPECT_EQ(Backend::Server::ServerUrl(), c.Server);
    }
}

TEST_F(ClientOptionsTest, WithoutOptionsTheBuiltInAddressesStay) {
    const Backend::ServerSettings builtIn;
    ClientOptions options;
    ASSERT_TRUE(Parse(options, {}));
    const std::string loadPath = Platform::ContentDelivery::RemoteLoadPath();
    options.Apply();
    const Backend::ServerSettings& now = Backend::ServerSettings::Current();
    EXPECT_EQ(now.DevAccountUrl, builtIn.DevAccountUrl);
    EXPECT_EQ(now.ProdAccountUrl, builtIn.ProdAccountUrl);
    EXPECT_EQ(now.DevServerUrl, builtIn.DevServerUrl);
    EXPECT_EQ(now.DevCloudHost, builtIn.DevCloudHost);
    EXPECT_EQ(MainMenuSettings::Current().DevServerUrl, MainMenuSettings().DevServerUrl);
    EXPECT_EQ(Platform::RemoteConfig::BaseUrl(), Platform::RemoteConfig::DevelopmentBaseUrl);
    EXPECT_EQ(Platform::ContentDelivery::RemoteLoadPath(), loadPath);
}

TEST_F(ClientOptionsTest, AddressesThatAreNoneAreRefused) {
    struct Case {
        const char* Option;
        const char* Value;
    };
    const std::vector<Case> cases = {
        {"--account-url", "127.0.0.1:18090"},     // no scheme
        {"--account-url", "ftp://127.0.0.1:21"},  // not http
        {"--config-url", "http://"},              // no host
        {"--content-url", "not an address"},
        {"--cloud-url", "http://127.0.0.1:99999"},  // port out of range
        {"--server-url", "http://127.0.0.1:5000"},  // the game server is host:port
        {"--server-url", "127.0.0.1"},              // no port
        {"--server-url", "127.0.0.1:5000/ws"},      // a path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Option) + " " + c.Value);
        ClientOptions options;
        EXPECT_FALSE(Parse(options, {c.Option, c.Value}));
    }
}

}  // namespace
