/*
 * Forwards a configuration load to the live backend's web client, or reports an error when there
 * is none.
 */
#include "backend/net/ConfigLoader.h"

#include <utility>

#include "backend/net/Server.h"

namespace Backend {

void ConfigLoader::Load(Net::ServerWebClient::DoneCallback done, Net::WebClient::ErrorCallback onError) {
    Net::ServerWebClient* web = Server::Web();
    if (!web) {
        const std::string message = "ConfigError: the backend has not woken; no configuration is loaded";
        Platform::Log::Warning(message);
        // Here onError runs before Load returns, and done is not called.
        if (onError)
            onError(message);
        return;
    }
    web->LoadConfigs(std::move(done), std::move(onError));
}

}  // namespace Backend
