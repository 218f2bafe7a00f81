/*
 * Checks the page addresses built from two site roots and an item id. Each case builds its own
 * settings object and compares all five pages, so a change meant for one page that disturbs
 * another is caught. Registration and terms hang off the first site; tokens, diamonds and item
 * claims off the player site.
 */
#include "shell/data/WebSiteSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Harrowlane::Core::Data {
namespace {

// The pages of both sites, with or without a trailing slash on the site, and item ids as the server
// sends them: "NFT" goes wherever it stands, anything that is not one plain path segment is escaped.
TEST(WebSiteSettingsTest, PagesOfBothSites) {
    struct Case {
        std::string name;
        std::string site, playerSite;
        std::string itemId;
        // The trailing underscore is needed because register is a reserved word in C++.
        std::string register_, terms, tokens, diamonds, item;
    };
    const std::vector<Case> cases{
        {"plain", "https://w.example", "https://p.example", "NFT123", "https://w.example/register",
         "https://w.example/terms", "https://p.example/account/claim-tokens",
         "https://p.example/inventory/diamonds", "https://p.example/inventory/123/claim"},
        {"sites with trailing slashes", "https://w.example/", "https://p.example//", "NFT7",
         "https://w.example/register", "https://w.example/terms", "https://p.example/account/claim-tokens",
         "https://p.example/inventory/diamonds", "https://p.example/inventory/7/claim"},
        {"NFT anywhere, every time", "https://w.example", "https://p.example", "12NFT34NFT",
         "https://w.example/register", "https://w.example/terms", "https://p.example/account/claim-tokens",
         "https://p.example/inventory/diamonds", "https://p.example/inventory/1234/claim"},
        {"NFT only in capitals", "https://w.example", "https://p.example", "nft5",
         "https://w.example/register", "https://w.example/terms", "https://p.example/account/claim-tokens",
         "https://p.example/inventory/diamonds", "https://p.example/inventory/nft5/claim"},
        {"an id that would leave its segment", "https://w.example", "https://p.example", "../a/b?c#d",
         "https://w.example/register", "https://w.example/terms", "https://p.example/account/claim-tokens",
         "https://p.example/inventory/diamonds", "https://p.example/inventory/%2E%2E%2Fa%2Fb%3Fc%23d/claim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both arguments are texts and go by position, the main site first and the player site
        // second.
        const WebSiteSettings settings{c.site, c.playerSite};
        EXPECT_EQ(settings.RegisterPage(), c.register_);
        EXPECT_EQ(settings.TermsPage(), c.terms);
        EXPECT_EQ(settings.ClaimTokensPage(), c.tokens);
        EXPECT_EQ(settings.DiamondsPage(), c.diamonds);
        // The only page that depends on the id: "12NFT34NFT" loses both marks and gives
        // "/inventory/1234/claim".
        EXPECT_EQ(settings.ItemClaimPage(c.itemId), c.item);
    }
}

}  // namespace
}  // namespace Harrowlane::Core::Data
