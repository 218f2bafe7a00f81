#pragma once
// Game-server discovery: fetches the server list from the account service's title data ("server"),
// probes every listed server's latency at the same time, and proposes the fullest server with room in
// the region of the lowest latency. Lives on the persistent backend object (Server::Manager()); the main
// menu runs FindServer as a nested routine of its own each time it opens.
//
// There is no overall time-out: while the title data has not arrived FetchServers keeps waiting, and
// every probe ends by itself after its samples (a dead server costs one probe time-out). Title data that
// is missing or does not decode as a list of entries is logged and leaves Servers absent.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/net/ServerInfo.h"
#include "backend/net/ServerPing.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

namespace Backend {

class ServerManager : public Platform::Component {
public:
    using ServerList = std::vector<std::shared_ptr<ServerPing>>;

    static constexpr const char* TitleDataKey = "server";
    static constexpr double FetchPollSeconds = 0.1;

    ServerManager();
    ~ServerManager() override;

    // The probes, in the order of the title data list; absent while the list is being fetched.
    std::optional<ServerList> Servers;
    // Time-out of each probe request, given to the probes that OnServerData creates.
    std::chrono::milliseconds ProbeTimeout = ServerPing::DefaultTimeout;

    // Clears Servers, then runs FetchServers and PingServers to their ends.
    Platform::Routine FindServer();
    // Asks for the title data and waits, testing every 0.1 s, until Servers is present.
    Platform::Routine FetchServers();
    // The title data value: one probe per entry, in order. Nothing, or a text that is not a list of
    // entries, is logged and leaves Servers as it was.
    void OnServerData(const std::optional<std::string>& json);
    // Starts every probe, then checks them all once a frame until each is done.
    Platform::Routine PingServers();
    // The proposal, or nullptr when there is none.
    std::shared_ptr<ServerPing> SelectBestServer() const;

private:
    static Platform::Routine FindServerOf(Platform::Ref<ServerManager> self);
    static Platform::Routine FetchServersOf(Platform::Ref<ServerManager> self);
    static Platform::Routine PingServersOf(ServerList probes);
    // Asks the account service for the list; the answer reaches OnServerData while this manager lives.
    void RequestTitleData();

    std::shared_ptr<Platform::Net::HttpClient> http_;
};

}  // namespace Backend
