#pragma once
// A slot of the game manager that carries nothing yet: no state, no operations.
//
// Not the game-server discovery component: that one is Backend::ServerManager (backend/net), which
// probes the listed servers and proposes one. The two share a name only; this one lives in
// Harrowlane::Core::Managers and is never confused with it as long as code names the namespace.
namespace Harrowlane::Core::Managers {

class ServerManager {
public:
    ServerManager() = default;
    virtual ~ServerManager() = default;
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;
};

}  // namespace Harrowlane::Core::Managers
