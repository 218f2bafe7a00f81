/*
 * Holds the session state and component lookups that the rest of the client reaches through static
 * calls, and points the network clients at their addresses. Awake registers the component as the
 * live instance and collects its siblings; from then on each accessor goes through that instance
 * and gives null without one. Session values and the chosen address live in engine-held state
 * instead, so they can be set before any Server wakes. Setup applies an environment's endpoints,
 * SetUrl records the chosen server, and Connect needs both a successful SetUrl and a live socket
 * client.
 */
#include "backend/net/Server.h"

#include <fmt/format.h>

#include "backend/net/ServerManager.h"
#include "backend/net/ServerSettings.h"
#include "platform/account/Settings.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Url.h"

namespace Backend {

using Platform::Log;

namespace {

// Everything Server keeps beyond its components, held by the engine so that a new engine starts clean.
struct ServerState {
    // A handle rather than an owner: it reads as null once the component is gone, which is what
    // lets the accessors return none instead of a dangling pointer.
    Platform::Ref<Server> instance;
    // The address of the server chosen by SetUrl.
    std::optional<Platform::Net::Url> serverUrl;
    std::string Token;
    std::string TfaCode;
    std::shared_ptr<Gloamkin::Data::PlayerInfo> PlayerInfo;
    std::shared_ptr<Gloamkin::Data::PlayerData> PlayerData;
    std::shared_ptr<Gloamkin::Data::BattleInfo> BattleInfo;
    std::string ServerUrl;
};

ServerState& State() {
    return Platform::EngineLocal<ServerState>();
}

// Null before Awake and after OnDestroy, so every caller has to test the result.
Server* Live() {
    return State().instance.Get();
}

}  // namespace

Server::Server() = default;
Server::~Server() = default;

// Returns a reference into the engine's state, so callers assign through it. The same holds for
// the other session values below, and none of them needs a live Server.
std::string& Server::Token() {
    return State().Token;
}
std::string& Server::TfaCode() {
    return State().TfaCode;
}
std::shared_ptr<Gloamkin::Data::PlayerInfo>& Server::PlayerInfo() {
    return State().PlayerInfo;
}
std::shared_ptr<Gloamkin::Data::PlayerData>& Server::PlayerData() {
    return State().PlayerData;
}
std::shared_ptr<Gloamkin::Data::BattleInfo>& Server::BattleInfo() {
    return State().BattleInfo;
}
std::string& Server::ServerUrl() {
    return State().ServerUrl;
}

// Null has two causes here: no live Server, or a live one whose object lacks this component.
// Callers can't tell them apart. The accessors below follow the same pattern.
Net::SocketClient* Server::Socket() {
    Server* live = Live();
    return live ? live->socket_.Get() : nullptr;
}
Net::CloudClient* Server::Cloud() {
    Server* live = Live();
    return live ? live->cloud_.Get() : nullptr;
}
Net::ServerWebClient* Server::Web() {
    Server* live = Live();
    return live ? live->web_.Get() : nullptr;
}
DataStore* Server::Store() {
    Server* live = Live();
    return live ? live->store_.get() : nullptr;
}
Net::AccountClient* Server::Account() {
    Server* live = Live();
    return live ? live->account_.Get() : nullptr;
}
ServerManager* Server::Manager() {
    Server* live = Live();
    return live ? live->manager_.Get() : nullptr;
}

void Server::Awake() {
    // Set before anything else, so code reached from the rest of Awake can already use the static
    // accessors. A Server that wakes later replaces an earlier one.
    State().instance = this;
    socket_ = GetComponent<Net::SocketClient>();
    cloud_ = GetComponent<Net::CloudClient>();
    web_ = GetComponent<Net::ServerWebClient>();
    manager_ = GetComponent<ServerManager>();

    // The store is built on a reference to the socket client, so without that client it stays null
    // and Store() returns none. The remaining components are still set up.
    if (Net::SocketClient* socket = socket_.Get()) {
        store_ = std::make_unique<DataStore>(*socket);
        store_->Init();
    } else {
        Log::Error("Server: the backend object has no socket client; no data store");
    }
    if (Net::ServerWebClient* web = web_.Get())
        web->DebugMode = true;

    account_ = GetComponent<Net::AccountClient>();
    Platform::DontDestroyOnLoad(GetGameObject());
}

void Server::OnDestroy() {
    // The socket client may outlive this component for the rest of the frame: it must not call into the
    // store that goes with it.
    if (Net::SocketClient* socket = socket_.Get(); socket && store_)
        socket->ResetEvents();
    // If another Server has woken since, the handle belongs to that one and has to stay; only the
    // registered instance clears it.
    if (State().instance.Get() == this)
        State().instance.Reset();
}

void Server::Setup(const ServerEnvironment& environment) {
    const ServerSettings& settings = ServerSettings::Current();
    // The choices are gathered in locals first, so the unknown-environment branch can return
    // before any client or setting has been touched.
    std::string cloudHost, serverUrl, titleId, accountUrl;
    switch (environment.Environment) {
        case AppEnvironment::Dev:
            cloudHost = settings.DevCloudHost;
            serverUrl = settings.DevServerUrl;
            titleId = settings.DevTitleId;
            accountUrl = settings.DevAccountUrl;
            break;
        case AppEnvironment::Stage:
            cloudHost = settings.StageCloudHost;
            serverUrl = settings.StageServerUrl;
            titleId = settings.DevTitleId;
            accountUrl = settings.StageAccountUrl;
            break;
        // Production takes its addresses and title from the caller's configuration, except the
        // account address, which comes from the built-in settings like those of the other
        // environments.
        case AppEnvironment::Prod:
            cloudHost = environment.cloudHost;
            serverUrl = environment.ServerURL;
            titleId = environment.TitleId;
            accountUrl = settings.ProdAccountUrl;
            break;
        default:
            Log::Warning("Server.Setup: unknown environment {0}; nothing changed",
                         static_cast<int>(environment.Environment));
            return;
    }
    // A missing component costs only its own setting: the default server address and the account
    // base address below are applied whether or not the backend is awake.
    if (Net::CloudClient* cloud = Cloud())
        cloud->Host = cloudHost;
    else
        Log::Warning("Server.Setup before the backend woke: the cloud address is not set");
    ServerUrl() = serverUrl;
    Platform::Account::Settings::SetBaseUrl(std::move(accountUrl));
    if (Net::AccountClient* account = Account())
        account->Init(titleId);
    else
        Log::Warning("Server.Setup before the backend woke: the account title is not set");
}

void Server::SetUrl(const std::string& url) {
    std::string error;
    std::optional<Platform::Net::Url> parsed = Platform::Net::Url::Parse(url, &error);
    if (!parsed) {
        Log::Warning("Server.SetUrl: \"{}\" is not an absolute address ({}); the server stays as it was",
                     Platform::Net::LoggableAddress(url), error);
        return;
    }
    // Stored before the web client is looked up, so a call made too early still leaves Connect
    // with a usable address; only the web client's host is then left unset.
    State().serverUrl = std::move(parsed);
    const Platform::Net::Url& chosen = *State().serverUrl;
    if (Net::ServerWebClient* web = Web())
        web->Host = fmt::format("http://{0}:{1}", chosen.Host, chosen.Port);
    else
        Log::Warning("Server.SetUrl before the backend woke: the web address is not set");
}

std::optional<std::string> Server::SocketAddress() {
    const std::optional<Platform::Net::Url>& chosen = State().serverUrl;
    if (!chosen)
        return std::nullopt;
    return fmt::format("ws://{0}:{1}/ws", chosen->Host, chosen->Port);
}

// The address is checked before the socket, so when both are missing only the lack of a chosen
// server is logged.
void Server::Connect() {
    const std::optional<std::string> address = SocketAddress();
    if (!address) {
        Log::Error("Server.Connect: no server has been chosen");
        return;
    }
    Net::SocketClient* socket = Socket();
    if (!socket) {
        Log::Error("Server.Connect before the backend woke");
        return;
    }
    socket->Connect(*address);
}

}  // namespace Backend
