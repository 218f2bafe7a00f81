/*
 * Checks backend addresses while the command line is parsed and later writes the ones given into
 * the settings the client reads. AddTo binds each option to an optional member, so an empty member
 * means the option was absent and Apply leaves its setting alone. Apply checks nothing again: a
 * member filled in other than through the parser must already have the form the validators ask
 * for.
 */
#include "app/ClientOptions.h"

#include <utility>

#include <CLI/CLI.hpp>

#include "backend/net/ServerSettings.h"
#include "platform/account/Settings.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Log.h"
#include "platform/net/Url.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "shell/startup/MainMenuSettings.h"

namespace Harrowlane::App {

namespace {

// An absolute http(s) address, or the reason it is not one.
std::string CheckAddress(const std::string& text) {
    std::string error;
    const auto url = Platform::Net::Url::Parse(text, &error);
    if (!url)
        return "not an absolute address: " + error;
    if (!text.starts_with("http://") && !text.starts_with("https://"))
        return "not an http or https address";
    return {};
}

// "host:port" with a port in 1..65535, as the game server's address is written.
std::string CheckHostPort(const std::string& text) {
    return CheckAddress("http://" + text).empty() && text.find('/') == std::string::npos &&
                   text.rfind(':') != std::string::npos
               ? std::string()
               : std::string("not host:port");
}

}  // namespace

// The options hold references to the members, so this object must stay in place until cli has
// parsed.
void ClientOptions::AddTo(CLI::App& cli) {
    const CLI::Validator address(CheckAddress, "URL");
    cli.add_option("--config-url", ConfigUrl, "Remote configuration service to read the boot values from")
        ->check(address);
    cli.add_option("--content-url", ContentUrl, "Content server; files come from URL/{BUCKET}/{BADGE}")
        ->check(address);
    cli.add_option("--account-url", AccountUrl, "Account service to log in at, in every environment")
        ->check(address);
    cli.add_option("--cloud-url", CloudUrl, "Cloud web API (two-factor set-up) of development and staging")
        ->check(address);
    cli.add_option("--server-url", ServerUrl, "Game server HOST:PORT of development and staging")
        ->check(CLI::Validator(CheckHostPort, "HOST:PORT"));
}

void ClientOptions::Apply() const {
    Backend::ServerSettings& server = Backend::ServerSettings::Current();
    if (ConfigUrl)
        Platform::RemoteConfig::SetBaseUrl(*ConfigUrl);
    if (ContentUrl) {
        std::string base = *ContentUrl;
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        Platform::ContentDelivery::SetRemoteLoadPath(base + "/{BUCKET}/{BADGE}");
    }
    if (AccountUrl) {
        server.DevAccountUrl = server.StageAccountUrl = server.ProdAccountUrl = *AccountUrl;
        Platform::Account::Settings::SetBaseUrl(*AccountUrl);
    }
    if (CloudUrl)
        server.DevCloudHost = server.StageCloudHost = *CloudUrl;
    if (ServerUrl) {
        server.DevServerUrl = server.StageServerUrl = *ServerUrl;
        // The main menu plays on this server in development, and before any server is chosen.
        Core::UI::MainMenuSettings& menu = Core::UI::MainMenuSettings::Current();
        menu.DevServerUrl = menu.DefaultServerUrl = "http://" + *ServerUrl;
    }
    const std::pair<const char*, const std::optional<std::string>*> given[] = {
        {"remote configuration", &ConfigUrl},
        {"content", &ContentUrl},
        {"account service", &AccountUrl},
        {"cloud", &CloudUrl},
        {"game server", &ServerUrl}};
    for (const auto& [name, value] : given) {
        // The first star reaches the optional and the second its text, which exists only inside
        // this test.
        if (*value)
            Platform::Log::Info("{} at {} (command line)", name, Platform::Net::LoggableAddress(**value));
    }
}

}  // namespace Harrowlane::App
