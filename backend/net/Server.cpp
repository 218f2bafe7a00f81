#include "backend/net/Server.h"

#include <fmt/format.h>

#include "backend/net/ServerManager.h"
#include "backend/net/ServerSettings.h"
#include "platform/engine/GameObject.h"
#include "shell/AppConf.h"

namespace Backend {

using Platform::Log;

Platform::Ref<Server> Server::instance_;
std::optional<Platform::Net::Url> Server::serverUrl;
std::string Server::Token;
std::string Server::TfaCode;
std::shared_ptr<Gloamkin::Data::PlayerInfo> Server::PlayerInfo;
std::shared_ptr<Gloamkin::Data::PlayerData> Server::PlayerData;
std::shared_ptr<Gloamkin::Data::BattleInfo> Server::BattleInfo;
std::string Server::ServerUrl;

Server::Server() = default;
Server::~Server() = default;

Net::SocketClient* Server::Socket() {
    return instance_ ? instance_->socket_.Get() : nullptr;
}
Net::CloudClient* Server::Cloud() {
    return instance_ ? instance_->cloud_.Get() : nullptr;
}
Net::ServerWebClient* Server::Web() {
    return instance_ ? instance_->web_.Get() : nullptr;
}
DataStore* Server::Store() {
    return instance_ ? instance_->store_.get() : nullptr;
}
Net::AccountClient* Server::Account() {
    return instance_ ? instance_->account_.Get() : nullptr;
}
ServerManager* Server::Manager() {
    return instance_ ? instance_->manager_.Get() : nullptr;
}

void Server::Awake() {
    instance_ = this;
    socket_ = GetComponent<Net::SocketClient>();
    cloud_ = GetComponent<Net::CloudClient>();
    web_ = GetComponent<Net::ServerWebClient>();
    manager_ = GetComponent<ServerManager>();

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
    if (instance_.Get() == this)
        instance_.Reset();
}

void Server::Setup(const Harrowlane::AppConf& appConf) {
    using Harrowlane::AppEnvironment;
    const ServerSettings& settings = ServerSettings::Current();
    std::string cloudHost, serverUrl, titleId;
    switch (appConf.Environment) {
        case AppEnvironment::Dev:
            cloudHost = settings.DevCloudHost;
            serverUrl = settings.DevServerUrl;
            titleId = settings.DevTitleId;
            break;
        case AppEnvironment::Stage:
            cloudHost = settings.StageCloudHost;
            serverUrl = settings.StageServerUrl;
            titleId = settings.DevTitleId;
            break;
        case AppEnvironment::Prod:
            cloudHost = appConf.cloudHost;
            serverUrl = appConf.ServerURL;
            titleId = appConf.accountSettings.TitleId;
            break;
        default:
            Log::Warning(fmt::format("Server.Setup: unknown environment {0}; nothing changed",
                                     static_cast<int>(appConf.Environment)));
            return;
    }
    if (Net::CloudClient* cloud = Cloud())
        cloud->Host = cloudHost;
    else
        Log::Warning("Server.Setup before the backend woke: the cloud address is not set");
    ServerUrl = serverUrl;
    if (Net::AccountClient* account = Account())
        account->Init(titleId);
    else
        Log::Warning("Server.Setup before the backend woke: the account title is not set");
}

void Server::SetUrl(const std::string& url) {
    std::string error;
    std::optional<Platform::Net::Url> parsed = Platform::Net::Url::Parse(url, &error);
    if (!parsed) {
        Log::Warning("Server.SetUrl: \"" + Log::OneLine(url) + "\" is not an absolute address (" + error +
                     "); the server stays as it was");
        return;
    }
    serverUrl = std::move(parsed);
    if (Net::ServerWebClient* web = Web())
        web->Host = fmt::format("http://{0}:{1}", serverUrl->Host, serverUrl->Port);
    else
        Log::Warning("Server.SetUrl before the backend woke: the web address is not set");
}

std::optional<std::string> Server::SocketAddress() {
    if (!serverUrl)
        return std::nullopt;
    return fmt::format("ws://{0}:{1}/ws", serverUrl->Host, serverUrl->Port);
}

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
