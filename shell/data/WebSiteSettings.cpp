/*
 * Joins one of two configurable site addresses to a page path. The fixed pages go straight through
 * Page; the item page first removes a marker from its id and escapes the rest with Segment.
 * Nothing is cached, so a changed site address counts from the next call.
 */
#include "shell/data/WebSiteSettings.h"

#include <fmt/format.h>

#include "platform/engine/EngineLocal.h"

namespace Harrowlane::Core::Data {

namespace {

std::string Page(std::string_view site, std::string_view path) {
    // Strips all trailing slashes, so "host//" with "/terms" gives "host/terms". The path must
    // therefore bring its own leading slash.
    while (!site.empty() && site.back() == '/')
        site.remove_suffix(1);
    return std::string(site) + std::string(path);
}

// Letters, digits, '-', '_' and '~' stay; everything else is percent-escaped (dots too, so ".." cannot
// climb), so a remote id stays one path segment.
std::string Segment(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Bytes from 0x80 up can be negative as char; unsigned, 0xE9 comes out as "%E9".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                           c == '-' || c == '_' || c == '~';
        if (plain)
            out += c;
        else
            out += fmt::format("%{:02X}", u);
    }
    return out;
}

}  // namespace

std::string WebSiteSettings::RegisterPage() const {
    return Page(WebSiteUrl, "/register");
}

std::string WebSiteSettings::TermsPage() const {
    return Page(WebSiteUrl, "/terms");
}

std::string WebSiteSettings::ClaimTokensPage() const {
    return Page(PlayerSiteUrl, "/account/claim-tokens");
}

std::string WebSiteSettings::DiamondsPage() const {
    return Page(PlayerSiteUrl, "/inventory/diamonds");
}

std::string WebSiteSettings::ItemClaimPage(std::string_view itemId) const {
    std::string id(itemId);
    // After an erase the rest moves into place, so the search resumes at the same index: "NFTNFT7"
    // becomes "NFT7", then "7".
    for (std::size_t at = id.find("NFT"); at != std::string::npos; at = id.find("NFT", at))
        id.erase(at, 3);
    return Page(PlayerSiteUrl, "/inventory/" + Segment(id) + "/claim");
}

WebSiteSettings& WebSiteSettings::Current() {
    return Platform::EngineLocal<WebSiteSettings>();
}

}  // namespace Harrowlane::Core::Data
