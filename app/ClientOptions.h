#pragma once
// The command-line options that point the client at a backend other than the one it was built for (a
// local sandbox, a colleague's machine), and their effect on the settings of the current engine. Logins,
// tickets and the device id travel only over https or to this machine, so an account service or cloud
// elsewhere must be given as https.
//
//   harrowlane --account-url http://127.0.0.1:40123 --server-url 127.0.0.1:40127
//
// The account address wins in every environment the remote configuration may select, so a client pointed
// at a backend logs in there even when it falls back to production after a failed configuration request;
// the cloud and game-server addresses replace the development and staging ones (production takes them
// from the remote configuration), and the game server is also the one the main menu plays on in the
// development environment and before any server is chosen. Without an option each setting keeps its built-in
// value. Apply runs on the main thread of a running engine, before the boot scene loads.
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace Harrowlane::App {

struct ClientOptions {
    std::optional<std::string> ConfigUrl;   // the remote configuration service's base address
    std::optional<std::string> ContentUrl;  // the content server's base address; {BUCKET}/{BADGE} follow
    std::optional<std::string> AccountUrl;  // the account service's base address
    std::optional<std::string> CloudUrl;    // the cloud web API's base address
    std::optional<std::string> ServerUrl;   // the game server, "host:port"

    // Adds --config-url, --content-url, --account-url, --cloud-url and --server-url.
    void AddTo(CLI::App& cli);
    // Writes the given addresses into the engine's settings.
    void Apply() const;
};

}  // namespace Harrowlane::App
