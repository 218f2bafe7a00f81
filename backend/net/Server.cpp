/*
 * Keeps the one live backend object and the session values around it, and points its clients at
 * the addresses of the chosen environment and game server. Awake registers the object and collects
 * its sibling components; the accessors then reach those through the registration and give null
 * while it is empty. Setup applies the cloud, account and default server addresses, SetUrl chooses
 * the game server, and Connect opens the socket to that choice. Setup and SetUrl therefore belong
 * after Awake, and Connect needs a SetUrl that succeeded.
 */
#include "backend/net/Server.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "backend/net/ServerManager.h"
#include "backend/net/ServerSettings.h"
#include "platform/account/Settings.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Url.h"
#include "platform/remoteconfig/RemoteConfig.h"

namespace Backend {

using Platform::Log;

namespace {

// Everything Server keeps beyond its components, held by the engine so that a new engine starts clean.
struct ServerState {
    // Set by Awake and cleared by OnDestroy; every component accessor goes through it.
    Platform::Ref<Server> instance;
    // The address of the server chosen by SetUrl.
    std::optional<Platform::Net::Url> serverUrl;
    // The session values from here down are not tied to the component: OnDestroy clears only the
    // instance, so they stay as they were when a Server goes away.
    std::string Token;
    std::string TfaCode;
    std::shared_ptr<Gloamkin::Data::PlayerInfo> PlayerInfo;
    std::shared_ptr<Gloamkin::Data::PlayerData> PlayerData;
    std::shared_ptr<Gloamkin::Data::BattleInfo> BattleInfo;
    // Plain text stored by Setup. Connect does not read it: it dials the parsed serverUrl above,
    // which only SetUrl fills.
    std::string ServerUrl;
};

ServerState& State() {
    return Platform::EngineLocal<ServerState>();
}

// Null before the first Awake and after the registered object's OnDestroy, so callers must test
// it.
Server* Live() {
    return State().instance.Get();
}

// The production cloud address comes from the remote configuration: only an http or https base address
// (no query, no fragment) is taken; anything else leaves the cloud calls without an address, said once.
std::string UsableCloudHost(const std::string& text) {
    std::string why;
    const std::optional<Platform::Net::Url> url = Platform::Net::Url::Parse(text, &why);
    if (url && url->Scheme != "http" && url->Scheme != "https")
        why = "not an http or https address";
    else if (url && (!url->Query.empty() || text.find('#') != std::string::npos))
        why = "a base address carries no query or fragment";
    else if (url)
        return text;
    // Here why holds either the parser's message, when there is no url, or one of the two reasons
    // assigned above.
    Log::Warning(
        "Server.Setup: the cloud address \"{}\" of the remote configuration is not usable ({}); "
        "the cloud calls have no address",
        Platform::Net::LoggableAddress(text), why);
    // Setup assigns this empty text to the cloud client as well, so a host from an earlier Setup
    // does not linger.
    return {};
}

// Outside development every service but the game server (which speaks plain ws:// and carries no
// ticket over http) is expected on https: one warning per service that is not.
void WarnPlainHttp(AppEnvironment environment, const std::string& cloud, const std::string& account) {
    if (environment == AppEnvironment::Dev)
        return;
    const std::pair<const char*, std::string> services[] = {
        {"cloud", cloud},
        {"account service", account},
        {"remote configuration", Platform::RemoteConfig::BaseUrl()},
        {"content", Platform::ContentDelivery::RemoteLoadPath()},
    };
    for (const auto& [name, address] : services) {
        std::string scheme = address.substr(0, std::min<std::size_t>(address.size(), 7));
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which a plain char above 127 can have.
        for (char& c : scheme)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (scheme == "http://") {
            Log::Warning("the {} at {} is plain http outside the development environment", name,
                         Platform::Net::LoggableOrigin(address));
        }
    }
}

}  // namespace

Server::Server() = default;
Server::~Server() = default;

std::string& Server::Token() {
    // Hands out the stored string itself, so callers can assign through it, and it works with no
    // live Server. The other session values below behave the same way.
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

Net::SocketClient* Server::Socket() {
    // Null has two causes here: no Server is registered, or its object lacks this component. The
    // accessors below follow the same pattern.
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
    // From here the accessors find this object, but each still gives null until its member is
    // filled below. A Server that wakes later takes the slot over from an earlier one.
    State().instance = this;
    socket_ = GetComponent<Net::SocketClient>();
    cloud_ = GetComponent<Net::CloudClient>();
    web_ = GetComponent<Net::ServerWebClient>();
    manager_ = GetComponent<ServerManager>();

    if (Net::SocketClient* socket = socket_.Get()) {
        store_ = std::make_unique<DataStore>(*socket);
        store_->Init();
    } else {
        // store_ stays null in this case, so Store() gives null even though the Server is live.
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
    // If another Server has woken since, the slot is its own, and the end of this one must not
    // clear it.
    if (State().instance.Get() == this)
        State().instance.Reset();
}

void Server::Setup(const ServerEnvironment& environment) {
    const ServerSettings& settings = ServerSettings::Current();
    std::string cloudHost, serverUrl, titleId, accountUrl;
    // The switch only fills locals, and everything is applied after it, so the unknown case can
    // return with no setting half changed.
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
        case AppEnvironment::Prod:
            // Only this case takes values from the environment argument; the other two read the
            // local settings alone.
            cloudHost = UsableCloudHost(environment.cloudHost);
            serverUrl = environment.ServerURL;
            titleId = environment.TitleId;
            accountUrl = settings.ProdAccountUrl;
            break;
        default:
            Log::Warning("Server.Setup: unknown environment {0}; nothing changed",
                         static_cast<int>(environment.Environment));
            return;
    }
    // Has to come before accountUrl is moved from further down, or the check would see an
    // unspecified string.
    WarnPlainHttp(environment.Environment, cloudHost, accountUrl);
    if (Net::CloudClient* cloud = Cloud())
        cloud->Host = cloudHost;
    else
        Log::Warning("Server.Setup before the backend woke: the cloud address is not set");
    // This and the account base address are stored even when no Server is live; only the cloud
    // host and the account title need its components.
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
    // parsed is moved from here, so the code below reads the stored copy.
    State().serverUrl = std::move(parsed);
    const Platform::Net::Url& chosen = *State().serverUrl;
    // Only host and port carry over: an input with another scheme, port 9000 and a path still
    // gives plain http on port 9000 without the path.
    if (Net::ServerWebClient* web = Web())
        web->Host = fmt::format("http://{0}:{1}", chosen.Host, chosen.Port);
    else
        Log::Warning("Server.SetUrl before the backend woke: the web address is not set");
}

// Empty until SetUrl has accepted an address. The scheme and the /ws path are fixed here, whatever
// the chosen address carried.
std::optional<std::string> Server::SocketAddress() {
    const std::optional<Platform::Net::Url>& chosen = State().serverUrl;
    if (!chosen)
        return std::nullopt;
    return fmt::format("ws://{0}:{1}/ws", chosen->Host, chosen->Port);
}

void Server::Connect() {
    // Checked before the socket, so when both are missing the log names the unchosen server.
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
