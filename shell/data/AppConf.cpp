/*
 * Turns the application configuration into what the backend setup reads, and gives the environment
 * and version as text.
 */
#include "shell/data/AppConf.h"

#include "platform/engine/Application.h"

namespace Harrowlane {

std::string AppEnvironmentName(AppEnvironment environment) {
    switch (environment) {
        case AppEnvironment::Dev:
            return "Dev";
        case AppEnvironment::Stage:
            return "Stage";
        case AppEnvironment::Prod:
            return "Prod";
    }
    // There is no default case, so a value matching no label lands here: 7 gives "7".
    return std::to_string(static_cast<int>(environment));
}

std::string RunningVersion() {
    return Platform::Application::version();
}

// Buckets, debug flag and version are not passed on.
Backend::ServerEnvironment AppConf::ForServer() const {
    Backend::ServerEnvironment environment;
    environment.Environment = Environment;
    environment.TitleId = accountSettings.TitleId;
    environment.ServerURL = ServerURL;
    environment.cloudHost = cloudHost;
    return environment;
}

}  // namespace Harrowlane
