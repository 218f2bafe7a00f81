#pragma once
// What Server::Setup needs to pick the backend's endpoints: the environment, and for production the
// addresses and account title that the remote configuration delivers. The shell fills it from its
// application configuration (AppConf::ForServer), so the backend reads no shell record.
#include <string>

namespace Backend {

// Which backend environment the client talks to.
enum class AppEnvironment : int { Dev = 0, Stage = 1, Prod = 2 };

struct ServerEnvironment {
    AppEnvironment Environment = AppEnvironment::Dev;
    // The account title used in Prod.
    std::string TitleId;
    // The game-server address used in Prod ("host:port").
    std::string ServerURL;
    // The cloud web API's base address in Prod.
    std::string cloudHost;
};

}  // namespace Backend
