// The client's own services against the local sandbox on free ports, pointed there by the options the
// sandbox hands out: remote configuration, a device login, the server list, the game configuration, the
// socket's authentication and the cloud. What the start-up screens will do, one call at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/ClientOptions.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/config/Conf.h"
#include "backend/net/BackendObject.h"
#include "backend/net/ConfigLoader.h"
#include "backend/net/Server.h"
#include "backend/net/ServerManager.h"
#include "backend/net/ServerSettings.h"
#include "platform/account/AccountService.h"
#include "platform/account/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "shell/data/AppConf.h"
#include "tests/support/Frames.h"
#include "tools/sandbox/SandboxBackend.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Backend::Server;
using TestSupport::FramesUntil;

Tools::SandboxOptions OnFreePorts(bool adoptDevices = true) {
    Tools::SandboxOptions options;
    options.FreePorts = true;
    options.AdoptDevices = adoptDevices;
    return options;
}

// Runs discovery as the main menu does.
class MenuStandIn : public Platform::Component {
public:
    std::shared_ptr<Backend::ServerPing> proposal;
    bool ended = false;
    Platform::Routine Open() {
        co_await Server::Manager()->FindServer();
        proposal = Server::Manager()->SelectBestServer();
        ended = true;
    }
};

class ClientAgainstSandboxTest : public ::testing::Test {
protected:
    ClientAgainstSandboxTest() : previousConf(D::Config::Conf::Data()) {
        D::Config::Conf::SetData(nullptr);
        // The client's command line, as scripts/run builds it from what the sandbox prints.
        CLI::App cli;
        options.AddTo(cli);
        std::vector<std::string> args = sandbox.ClientArguments();
        std::reverse(args.begin(), args.end());  // CLI11 takes a vector last argument first
        cli.parse(args);
        options.Apply();
    }
    ~ClientAgainstSandboxTest() override {
        D::Config::Conf::SetData(previousConf);
        Platform::Account::Settings::SetTitleId("");
        Platform::Account::Settings::SetBaseUrl(std::string(Platform::Account::Settings::DevelopmentBaseUrl));
    }

    Platform::EngineScope engine;
    std::shared_ptr<D::Config::Conf> previousConf;
    Tools::SandboxBackend sandbox{OnFreePorts()};
    Harrowlane::App::ClientOptions options;
};

TEST_F(ClientAgainstSandboxTest, FromTheRemoteConfigurationToTheRoom) {
    // Every service is on a port of its own, and the client was told each one.
    const auto services = sandbox.Services();
    ASSERT_GE(services.size(), 4u);
    for (const auto& service : services)
        EXPECT_FALSE(service.OnDefault) << service.Name;
    EXPECT_EQ(sandbox.ClientArguments().size(), 2 * services.size());

    // The remote configuration answers whatever environment the client asks for, keeps it in the
    // development environment, and names the sandbox's game server, cloud and content bucket.
    std::optional<Platform::RemoteConfig::FetchStatus> status;
    auto fetched = Platform::RemoteConfig::OnFetchCompleted().Subscribe(
        [&](Platform::RemoteConfig::FetchStatus s) { status = s; });
    Platform::RemoteConfig::SetEnvironment("any-environment-id");
    ASSERT_TRUE(Platform::RemoteConfig::Fetch({{"deviceId", "device-1"}}, {{"env", "1.0.0"}}));
    ASSERT_TRUE(FramesUntil([&] { return status.has_value(); }));
    ASSERT_EQ(*status, Platform::RemoteConfig::FetchStatus::Success);
    EXPECT_EQ(Platform::RemoteConfig::GetString("environment"), "development");
    EXPECT_EQ(Platform::RemoteConfig::GetString("serverUrl"),
              Backend::ServerSettings::Current().DevServerUrl);
    EXPECT_EQ(Platform::RemoteConfig::GetString("cloudHost"),
              Backend::ServerSettings::Current().DevCloudHost);
    const auto bundles =
        nlohmann::json::parse(Platform::RemoteConfig::GetJsonText("assetBundles"), nullptr, false);
    ASSERT_TRUE(bundles.is_object());
    EXPECT_EQ(bundles["android"]["id"], Tools::SandboxBackend::kBucket);
    EXPECT_EQ(bundles["android"]["badge"], Tools::SandboxBackend::kBadge);
    ASSERT_EQ(sandbox.Config().Fetches().size(), 1u);
    // The device identifier came, and the sandbox did not keep it (it logs a device in).
    EXPECT_EQ(sandbox.Config().Fetches()[0].User["deviceId"], "<redacted>");

    // The development environment's endpoints are the sandbox's.
    Backend::BackendObject::Create();
    Harrowlane::AppConf conf;
    Server::Setup(conf.ForServer());
    EXPECT_EQ(Platform::Account::Settings::BaseUrl(), sandbox.Accounts().BaseUrl());
    EXPECT_EQ(Server::Cloud()->Host, sandbox.Cloud().BaseUrl());

    // A device the sandbox has never seen logs into its one account.
    std::optional<Platform::Account::LoginResult> login;
    Platform::Account::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = "device-1";
    Platform::Account::AccountService::Default().LoginWithAndroidDeviceID(
        request, [&](const Platform::Account::LoginResult& r) { login = r; },
        [&](const Platform::Account::AccountError& e) { ADD_FAILURE() << e.ErrorMessage; });
    ASSERT_TRUE(FramesUntil([&] { return login.has_value(); }));
    EXPECT_EQ(login->PlayerId, sandbox.PlayerId());
    Server::Token() = login->SessionTicket;

    // The server list proposes the sandbox's game server.
    auto& menu = Platform::GameObject::Create("MainMenu").AddComponent<MenuStandIn>();
    auto discovery = menu.StartCoroutine(menu.Open());
    ASSERT_TRUE(FramesUntil([&] { return menu.ended; }));
    ASSERT_NE(menu.proposal, nullptr);
    EXPECT_EQ(menu.proposal->Info.Url, sandbox.Game().HttpUrl("/"));

    // Play, as the menu does in development: the configured game server, its configuration, the socket.
    int connected = 0;
    std::vector<std::string> loadErrors;
    auto onConnected = Server::Socket()->OnConnected.Subscribe([&] { ++connected; });
    Server::SetUrl("http://" + Backend::ServerSettings::Current().DevServerUrl);
    Backend::ConfigLoader::Load(&Server::Connect, [&](const std::string& e) { loadErrors.push_back(e); });
    ASSERT_TRUE(FramesUntil([&] { return connected == 1 || !loadErrors.empty(); }));
    ASSERT_TRUE(loadErrors.empty()) << loadErrors[0];
    ASSERT_NE(D::Config::Conf::Data(), nullptr);

    // The ticket from the login is accepted; the answer puts the player in the sandbox's room.
    std::shared_ptr<D::AuthResult> auth;
    std::shared_ptr<D::PlayerData> state;
    std::shared_ptr<D::EnterRoomResponse> entered;
    auto onAuth = Server::Store()->OnAuthResult.Subscribe([&](const auto& r) { auth = r; });
    auto onState = Server::Store()->OnPlayerData.Subscribe([&](const auto& r) { state = r; });
    auto onEnter = Server::Store()->OnEnterRoomResponse.Subscribe([&](const auto& r) { entered = r; });
    D::AuthRequest authRequest;
    authRequest.Token = Server::Token();
    Server::Socket()->Send(authRequest);
    ASSERT_TRUE(FramesUntil([&] { return auth && state; }));
    ASSERT_NE(auth->PlayerData, nullptr);
    EXPECT_EQ(auth->PlayerData->RoomId, sandbox.Options().World.StartRoom);
    EXPECT_EQ(auth->GameVersion, "1.0.0");
    EXPECT_EQ(state->RoomId, sandbox.Options().World.StartRoom);

    D::EnterRoomRequest enter;
    enter.RoomId = sandbox.Options().World.StartRoom;
    Server::Socket()->Send(enter);
    ASSERT_TRUE(FramesUntil([&] { return entered != nullptr; }));
    EXPECT_EQ(entered->RoomId, sandbox.Options().World.StartRoom);

    // The cloud hands out the authenticator's set-up picture.
    std::optional<std::vector<std::uint8_t>> image;
    Server::Cloud()->GetAuthCode([&](const std::vector<std::uint8_t>& bytes) { image = bytes; });
    ASSERT_TRUE(FramesUntil([&] { return image.has_value(); }));
    ASSERT_GE(image->size(), 8u);
    EXPECT_EQ((*image)[1], 'P');

    // Nothing the sandbox keeps of what the client sent holds the ticket or the device identifier.
    const std::string ticket = Server::Token();
    ASSERT_FALSE(ticket.empty());
    const auto secret = [&](const std::string& text) {
        return text.find(ticket) != std::string::npos || text.find("device-1") != std::string::npos;
    };
    std::vector<TestPeers::HttpPeerRequest> requests = sandbox.Accounts().Http().Requests();
    for (const auto& r : sandbox.Cloud().Requests())
        requests.push_back(r);
    for (const auto& r : sandbox.Config().Http().Requests())
        requests.push_back(r);
    EXPECT_GE(requests.size(), 4u);
    for (const auto& r : requests) {
        SCOPED_TRACE(r.Target);
        EXPECT_FALSE(secret(r.Target + r.Body));
        for (const auto& [name, value] : r.Headers)
            EXPECT_FALSE(secret(value)) << name;
    }
    for (const auto& call : sandbox.Accounts().Calls())
        EXPECT_FALSE(secret(call.Body + call.Authorization.value_or(""))) << call.Name;
    for (const auto& issued : sandbox.Accounts().IssuedTickets())
        EXPECT_EQ(issued, "<redacted>");
    for (const auto& frame : sandbox.Game().Frames())
        EXPECT_FALSE(secret(std::string(frame.begin(), frame.end())));
    for (const auto& fetch : sandbox.Config().Fetches())
        EXPECT_FALSE(secret(fetch.User.dump() + fetch.App.dump()));
}

TEST_F(ClientAgainstSandboxTest, WithoutAdoptionAnUnknownDeviceIsNotLoggedIn) {
    Tools::SandboxBackend strict{OnFreePorts(false)};
    Platform::Account::Settings::SetTitleId(strict.Options().TitleId);
    Platform::Account::Settings::SetBaseUrl(strict.Accounts().BaseUrl());
    std::optional<std::string> error;
    Platform::Account::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = "device-2";
    Platform::Account::AccountService::Default().LoginWithAndroidDeviceID(
        request, [&](const Platform::Account::LoginResult&) { ADD_FAILURE() << "logged in"; },
        [&](const Platform::Account::AccountError& e) { error = e.Error; });
    ASSERT_TRUE(FramesUntil([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "AccountNotFound");
}

}  // namespace
