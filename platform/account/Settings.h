#pragma once
// Settings of the account service client: the title every call is made for, and the service's base
// address. They belong to the current engine, so a new engine starts with no title and the development
// address. Main thread only.
#include <string>
#include <string_view>

namespace Platform::Account {

struct Settings {
    // The development environment's service on this machine.
    static constexpr std::string_view DevelopmentBaseUrl = "http://127.0.0.1:18090";

    // Empty until set; calls made without a title fail with TitleIdNotSet.
    static const std::string& TitleId();
    static void SetTitleId(std::string titleId);

    // Calls go to BaseUrl() + "/Client/<CallName>"; trailing slashes are dropped when set.
    static const std::string& BaseUrl();
    static void SetBaseUrl(std::string baseUrl);
};

}  // namespace Platform::Account
