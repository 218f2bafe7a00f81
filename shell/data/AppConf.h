#pragma once
// The application configuration: which backend environment to use, which account title, game server and
// cloud address to talk to, which content bucket and badge to load remote content from, whether to show
// the debug console, and the application's version. One per application, held by the game manager; the
// values here are the ones a fresh asset carries, and the boot screen overwrites them from the remote
// configuration.
#include <string>
#include <string_view>

#include "backend/net/ServerEnvironment.h"
#include "shell/data/AssetBundlesInfo.h"

namespace Harrowlane {

// The backend's enumeration: Server::Setup switches on it.
using AppEnvironment = Backend::AppEnvironment;

// "Dev", "Stage" or "Prod"; the number as text for a value outside the enumeration.
std::string AppEnvironmentName(AppEnvironment environment);

// The version the application runs as (Platform::Application::version()).
std::string RunningVersion();

// The account service's settings as the asset carries them; the client uses only the title.
struct AccountServiceSettings {
    std::string TitleId;
};

struct AppConf {
    // Which environment Server::Setup selects.
    AppEnvironment Environment = AppEnvironment::Dev;
    AccountServiceSettings accountSettings;
    // The game-server address used in Prod ("host:port").
    std::string ServerURL;
    AssetBundlesInfo assetBundles;
    bool debugConsole = false;
    // The cloud web API's base address in Prod.
    std::string cloudHost;
    // The running application's version unless the asset says otherwise; after boot, the running one.
    std::string appVersion = RunningVersion();

    // What Server::Setup reads: Backend::Server::Setup(appConf.ForServer()).
    Backend::ServerEnvironment ForServer() const;
};

}  // namespace Harrowlane
