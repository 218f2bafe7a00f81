/*
 * Fetches the list of game servers, probes them all and picks the one to join. FindServer drops
 * the old list, requests the title data, waits until the answer has been turned into probes, then
 * runs those to completion. SelectBestServer afterwards ranks by whatever ping times the probes
 * hold. The member routines hand over to static ones that keep only a handle or their own copy of
 * the probes, so the manager may be destroyed while they are suspended.
 */
#include "backend/net/ServerManager.h"

#include <exception>
#include <utility>

#include "backend/net/AccountClient.h"
#include "backend/net/Server.h"
#include "platform/engine/Log.h"

namespace Backend {

ServerManager::ServerManager() : http_(std::make_shared<Platform::Net::HttpClient>()) {}

ServerManager::~ServerManager() = default;

Platform::Routine ServerManager::FindServer() {
    return FindServerOf(Platform::Ref<ServerManager>(this));
}

Platform::Routine ServerManager::FetchServers() {
    return FetchServersOf(Platform::Ref<ServerManager>(this));
}

Platform::Routine ServerManager::PingServers() {
    // The probes are shared, so a list that arrives meanwhile (a late answer of an earlier run) does not
    // pull them from under this routine.
    return PingServersOf(Servers ? *Servers : ServerList{});
}

// The routines run as nested routines of their caller (the main menu), so they hold the manager only
// through a handle and end quietly if it is gone.
Platform::Routine ServerManager::FindServerOf(Platform::Ref<ServerManager> self) {
    if (!self)
        co_return;
    // Without this the wait in FetchServersOf would see the previous list and end at once.
    self->Servers.reset();
    co_await FetchServersOf(self);
    // The manager can be destroyed during any suspension, so the handle is tested again after each
    // one before it is used.
    if (!self)
        co_return;
    co_await self->PingServers();
}

Platform::Routine ServerManager::FetchServersOf(Platform::Ref<ServerManager> self) {
    if (!self)
        co_return;
    self->RequestTitleData();
    while (self && !self->Servers)
        co_await Platform::WaitForSeconds(FetchPollSeconds);
}

Platform::Routine ServerManager::PingServersOf(ServerList probes) {
    // All probes start before any is checked, so they overlap and the wait is about that of the
    // slowest, not the sum.
    for (const auto& probe : probes)
        probe->StartPing();
    co_await Platform::NextFrame{};
    for (;;) {
        bool allDone = true;
        for (const auto& probe : probes) {
            // Called outside the && so that every probe advances each frame, even after an
            // unfinished one has been found. With no probes allDone stays true and the routine
            // ends after one frame.
            probe->CheckProgress();
            allDone = allDone && probe->IsDone;
        }
        if (allDone)
            co_return;
        co_await Platform::NextFrame{};
    }
}

void ServerManager::RequestTitleData() {
    Net::AccountClient* account = Server::Account();
    if (!account) {
        Platform::Log::Error("server list: the account service is not ready, the list cannot be fetched");
        return;
    }
    // The answer may come after the manager is gone; the handle turns the callback into a no-op
    // then.
    Platform::Ref<ServerManager> self(this);
    account->GetTitleData(TitleDataKey, [self](const std::optional<std::string>& json) {
        if (self)
            self->OnServerData(json);
    });
}

void ServerManager::OnServerData(const std::optional<std::string>& json) {
    if (!json) {
        Platform::Log::Error("server list: the title data has no \"{}\" entry", TitleDataKey);
        return;
    }
    std::vector<ServerInfo> infos;
    try {
        infos = ServerInfo::ParseList(*json);
    } catch (const std::exception& e) {
        Platform::Log::Error("server list: the title data \"{}\" is not a list of servers: {}", TitleDataKey,
                             Platform::Log::OneLine(e.what()));
        return;
    }
    ServerList probes;
    probes.reserve(infos.size());
    for (auto& info : infos) {
        auto probe = std::make_shared<ServerPing>(std::move(info), http_, ServerPing::DefaultRequestCount);
        probe->Timeout = ProbeTimeout;
        probes.push_back(std::move(probe));
    }
    // Installed only when complete, because a set Servers is what ends the wait in FetchServersOf.
    // An empty list counts as set.
    Servers = std::move(probes);
}

std::shared_ptr<ServerPing> ServerManager::SelectBestServer() const {
    if (!Servers || Servers->empty())
        return nullptr;
    const ServerList& all = *Servers;
    // The fastest server picks the region; the first of equals wins.
    const ServerPing* fastest = all.front().get();
    for (const auto& probe : all) {
        if (probe->PingTime < fastest->PingTime)
            fastest = probe.get();
    }
    // Only this region is considered from here on, so the result is null if all its servers are
    // full or unanswered, even when another region has room. Say region A has servers at 20 ms
    // with 50 of 50 players, 40 ms with 10 of 50 and 60 ms with 30 of 50, and B has one at 25 ms:
    // A wins on the 20 ms server, which is full, and the 60 ms one is returned as the busiest with
    // room.
    const std::optional<std::string>& region = fastest->Info.Location;
    std::shared_ptr<ServerPing> best;
    for (const auto& probe : all) {
        const ServerInfo& info = probe->Info;
        if (info.Location != region)
            continue;
        const bool hasRoom = info.Players < info.MaxPlayers;
        const bool answered = probe->PingTime < ServerPing::FailedSampleMs;
        if (!hasRoom || !answered)
            continue;
        if (!best || info.Players > best->Info.Players)
            best = probe;
    }
    return best;
}

}  // namespace Backend
