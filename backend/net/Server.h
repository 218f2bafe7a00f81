#pragma once
// The way into the backend client. The component sits on the persistent backend object beside the socket
// client, the two web clients, the discovery component and the account wrapper; when it wakes it takes
// them, creates the data store on the socket client and keeps the object across scene changes. From then
// on the rest of the game reaches them, and the session values, through the static accessors below.
//
// It also picks the environment's endpoints (Setup), points the game-server clients at the server the
// player chose (SetUrl, Connect) and delivers local messages as if the server had sent them (RaiseEvent).
//
// The component accessors read through the live Server: once its object is gone they read as none, so
// nothing dangles. The socket client must wake before Server: BackendObject builds the object with the
// components in wake order.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/data/BattleInfo.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/net/AccountClient.h"
#include "backend/net/CloudClient.h"
#include "backend/net/DataStore.h"
#include "backend/net/MessageHandler.h"
#include "backend/net/ServerEnvironment.h"
#include "backend/net/ServerWebClient.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

namespace Backend {

class ServerManager;

class Server : public Platform::Component {
public:
    Server();
    ~Server() override;

    // The components of the backend object and the data store; none before the backend object wakes.
    static Net::SocketClient* Socket();
    static Net::CloudClient* Cloud();
    static Net::ServerWebClient* Web();
    static DataStore* Store();
    static Net::AccountClient* Account();
    static ServerManager* Manager();

    // Session values, set by the start-up screens and the room (`Server::Token() = ticket`); nothing
    // clears them while the engine runs. They belong to the current engine, so a new engine (a test's)
    // starts with them empty.
    static std::string& Token();    // the account service's session ticket
    static std::string& TfaCode();  // the two-factor code typed at login
    static std::shared_ptr<Gloamkin::Data::PlayerInfo>& PlayerInfo();
    static std::shared_ptr<Gloamkin::Data::PlayerData>& PlayerData();
    static std::shared_ptr<Gloamkin::Data::BattleInfo>& BattleInfo();
    // The environment's default game-server address ("host:port"), set by Setup. Connecting always uses
    // the address given to SetUrl.
    static std::string& ServerUrl();

    // Picks the cloud address, the default game-server address, the account service's address and the
    // account title of the environment that the shell's application configuration names. A value outside
    // the enumeration changes nothing. The production cloud address (from the remote configuration) is
    // taken only when it is an http or https base address, else the cloud gets none and a warning says
    // why; outside development, each service (cloud, account, remote configuration, content) on plain
    // http logs one warning.
    static void Setup(const ServerEnvironment& environment);

    // Keeps the chosen server's address and points the web client at "http://host:port" (the explicit
    // port, else the scheme's default). Path and query are not used. A text that is not an absolute
    // address is logged and the previous choice stays.
    static void SetUrl(const std::string& url);
    // Opens the socket to "ws://host:port/ws" of the chosen server.
    static void Connect();
    // The socket address Connect uses; none before a SetUrl succeeded.
    static std::optional<std::string> SocketAddress();

    // Queues the record as if the server had sent it: it reaches the handlers as a decoded copy.
    template <Net::DispatchableRecord T>
    static void RaiseEvent(const T& msg) {
        Net::SocketClient* socket = Socket();
        if (!socket) {
            Platform::Log::Warning("RaiseEvent before the backend woke: the message is dropped");
            return;
        }
        socket->Raise(msg, "Backend.Common.Data.IMessage");
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Ref<Net::SocketClient> socket_;
    Platform::Ref<Net::CloudClient> cloud_;
    Platform::Ref<Net::ServerWebClient> web_;
    Platform::Ref<ServerManager> manager_;
    Platform::Ref<Net::AccountClient> account_;
    std::unique_ptr<DataStore> store_;
};

}  // namespace Backend
