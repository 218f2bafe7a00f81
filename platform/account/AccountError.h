#pragma once
// The error record of a failed account service call: what the service said, or why no usable answer came.
// None of its texts repeats a request's values (e-mail, password, device id, ticket).
#include <string>
#include <string_view>

namespace Platform::Account {

// Error names the client itself produces; the service's own names (for example "AccountNotFound",
// "InvalidEmailOrPassword", "NotAuthenticated") arrive as the service sent them.
namespace ErrorNames {
inline constexpr std::string_view ConnectionError = "ConnectionError";  // no answer: refused, time-out, ...
inline constexpr std::string_view ServiceError = "ServiceError";  // an HTTP error without a readable body
inline constexpr std::string_view InvalidResponse = "InvalidResponse";  // an answer that does not read as one
inline constexpr std::string_view TitleIdNotSet = "TitleIdNotSet";      // Settings::TitleId() is empty
inline constexpr std::string_view NotLoggedIn = "NotLoggedIn";          // the call needs a session ticket
inline constexpr std::string_view RequestFailed = "RequestFailed";      // the request could not be made
}  // namespace ErrorNames

struct AccountError {
    int HttpCode = 0;          // the HTTP status of the answer; 0 when none came
    std::string Error;         // the error's name
    int ErrorCode = 0;         // the service's number for it, when it gave one
    std::string ErrorMessage;  // a sentence for people

    // One line: "InvalidEmailOrPassword (HTTP 400, code 1142): Invalid email address or password".
    std::string Report() const;
};

}  // namespace Platform::Account
