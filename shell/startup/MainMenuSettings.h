#pragma once
// Addresses the main menu uses that the remote configuration does not deliver: where Play goes before
// any server is chosen, and the game server that stands in for every chosen one in the development
// environment. (Its "/terms" page is on the web site of WebSiteSettings.) One record per engine, so a
// build, the local sandbox or a test points them elsewhere in one place before the menu opens.
#include <string>

namespace Harrowlane::Core::UI {

struct MainMenuSettings {
    // Absolute addresses, as Backend::Server::SetUrl takes them.
    std::string DefaultServerUrl = "http://127.0.0.1:5000";
    std::string DevServerUrl = "http://127.0.0.1:5000";

    // The current engine's settings: writable at any time, back to the values above in a new engine.
    static MainMenuSettings& Current();
};

}  // namespace Harrowlane::Core::UI
