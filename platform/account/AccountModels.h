#pragma once
// Request and result records of the account service calls. Members carry the names they have on the
// wire. Tickets, passwords and device ids travel in these records: never log them.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Account {

// ---- requests ---------------------------------------------------------------------------------------

struct LoginWithAndroidDeviceIDRequest {
    std::string AndroidDeviceId{};
    std::string AndroidDevice{};  // device model, optional (not sent when empty)
    std::string OS{};             // operating system version, optional (not sent when empty)
    bool CreateAccount = false;   // make an account when no account has this device
    bool RequestProfile = false;  // ask for the player's profile in the result
};

struct LoginWithEmailAddressRequest {
    std::string Email{};
    std::string Password{};
    bool RequestProfile = false;
};

struct LoginWithCustomIDRequest {
    std::string CustomId{};
    bool CreateAccount = false;
    bool RequestProfile = false;
};

struct RegisterUserRequest {
    std::string Email{};
    std::string Password{};
    std::string Username{};
    std::optional<std::string> DisplayName{};
};

// Needs a session ticket (a login first).
struct LinkAndroidDeviceIDRequest {
    std::string AndroidDeviceId{};
    std::string AndroidDevice{};
    std::string OS{};
    bool ForceLink = false;  // take the device over from the account that has it
};

// Needs a session ticket.
struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName{};
};

// Needs a session ticket. No keys: every key.
struct GetTitleDataRequest {
    std::vector<std::string> Keys{};
};

// Needs a session ticket. No player: the logged-in player's. No keys: every key.
struct GetUserDataRequest {
    std::optional<std::string> PlayerId{};
    std::vector<std::string> Keys{};
};

// ---- results ----------------------------------------------------------------------------------------

struct PlayerProfile {
    std::string PlayerId{};
    std::optional<std::string> DisplayName{};
    std::optional<std::string> Username{};
};

struct LoginResult {
    std::string SessionTicket{};
    std::string PlayerId{};
    bool NewlyCreated = false;
    std::optional<PlayerProfile> Profile{};  // when asked for
};

struct RegisterUserResult {
    std::string SessionTicket{};
    std::string PlayerId{};
    std::string Username{};
};

struct LinkAndroidDeviceIDResult {};

struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName{};  // as the service stored it
};

struct GetTitleDataResult {
    std::map<std::string, std::string> Data{};  // only the keys that exist
};

struct GetUserDataResult {
    std::map<std::string, std::string> Data{};
};

}  // namespace Platform::Account
