#pragma once
// The game's two web sites, whose pages the client opens in the browser: the public site (its "/register"
// and "/terms" pages: the login screen and the main menu) and the player's site (the account and
// inventory pages: the screens that offer tokens, diamonds and item claims). Settings of the build, not
// of the remote configuration: one record per engine, so a build, the local sandbox or a test points
// them elsewhere in one place before a screen opens a page.
//
//   Platform::Application::OpenURL(WebSiteSettings::Current().TermsPage());
//
// A site address may end with a slash or not; the pages come out the same. An item id comes from the
// server, so it is escaped into a single path segment.
#include <string>
#include <string_view>

namespace Harrowlane::Core::Data {

struct WebSiteSettings {
    // The public site: "/register", "/terms".
    std::string WebSiteUrl = "https://harrowlane.example";
    // The player's site: "/account/claim-tokens", "/inventory/diamonds", "/inventory/<item>/claim".
    std::string PlayerSiteUrl = "https://app.harrowlane.example";

    std::string RegisterPage() const;
    std::string TermsPage() const;
    std::string ClaimTokensPage() const;
    std::string DiamondsPage() const;
    // The claim page of an item stack: its id with every "NFT" removed ("NFT123": "/inventory/123/claim").
    std::string ItemClaimPage(std::string_view itemId) const;

    // The current engine's settings: writable at any time, back to the values above in a new engine.
    static WebSiteSettings& Current();
};

}  // namespace Harrowlane::Core::Data
