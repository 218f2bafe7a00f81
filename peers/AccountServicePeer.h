#pragma once
// The account service on 127.0.0.1 for integration tests, over HttpPeer. It speaks the client's wire
// format (POST /Client/<CallName>, JSON bodies with "TitleId", "X-Authorization" with the session ticket,
// answers {"code", "status", "data"} or {"code", "status", "error", "errorCode", "errorMessage"}).
//
// A test sets up accounts (e-mail and password, user name, display name, linked device ids and custom
// ids), title data, read-only user data and publisher read-only data, and may force any call to fail with
// an error of its choice. The peer issues a fresh session ticket at every login or registration and
// checks the ticket on every call that needs one. Every call is recorded, within the journal's limits
// (Journal.h); with secrets redacted, the records (the calls, the issued tickets and the HTTP requests)
// keep no password, ticket or device identifier (Redact.h). A ticket stays valid until 10,000 newer
// ones have been issued. Thread-safe.
//
// Calls and their errors:
//   LoginWithEmailAddress      InvalidEmailOrPassword (400)
//   LoginWithAndroidDeviceID   AccountNotFound (400) unless CreateAccount or an adopting account
//   LoginWithCustomID          AccountNotFound (400) unless CreateAccount
//   RegisterUser               EmailAddressNotAvailable, UsernameNotAvailable, InvalidParams (400)
//   LinkAndroidDeviceID        LinkedDeviceAlreadyClaimed (400) when another account has it and no ForceLink
//   UpdateUserTitleDisplayName InvalidParams (400) unless 3 to 25 characters
//   GetTitleData, GetUserReadOnlyData, GetUserPublisherReadOnlyData
// Every call: InvalidRequest (400) for a body that is not a JSON object, InvalidTitleId (400) for another
// title, InvalidParams (400) for missing members; calls after login: NotAuthenticated (401) without a
// valid ticket; unknown calls: APINotFound (404).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"

namespace TestPeers {

struct PeerAccount {
    std::string PlayerId;
    std::string Email;
    std::string Password;
    std::string Username;
    std::string DisplayName;
    std::vector<std::string> Devices;
    std::vector<std::string> CustomIds;
};

struct AccountCall {
    std::string Name;                          // the call name from the path
    std::string Body;                          // the raw JSON body
    std::optional<std::string> Authorization;  // the X-Authorization header
    int Status = 0;                            // what the peer answered
};

struct ForcedError {
    int Status = 400;
    std::string Error;
    int ErrorCode = 1000;
    std::string Message;
};

class AccountServicePeer {
public:
    // Port 0: one the system picks. Throws boost::system::system_error when a fixed port is taken.
    explicit AccountServicePeer(std::string titleId = "T1TLE", std::uint16_t port = 0);
    ~AccountServicePeer();
    AccountServicePeer(const AccountServicePeer&) = delete;
    AccountServicePeer& operator=(const AccountServicePeer&) = delete;

    std::string BaseUrl() const;
    const std::string& TitleId() const;
    HttpPeer& Http();

    // Returns the new account's player id.
    std::string AddAccount(std::string email, std::string password, std::string username = {},
                           std::string displayName = {});
    void LinkDevice(const std::string& playerId, std::string deviceId);
    void LinkCustomId(const std::string& playerId, std::string customId);
    std::optional<PeerAccount> Account(const std::string& playerId) const;
    std::optional<std::string> AccountOfDevice(const std::string& deviceId) const;
    // From now on a device login with a device id that no account has links it to this account and logs
    // in to it (a sandbox with one account); nullopt: such logins fail with AccountNotFound again.
    void AdoptUnknownDevices(std::optional<std::string> playerId);
    std::size_t AccountCount() const;

    void SetTitleData(std::string key, std::string value);
    void SetUserReadOnlyData(const std::string& playerId, std::string key, std::string value);
    void SetPublisherReadOnlyData(const std::string& playerId, std::string key, std::string value);

    // Answers every later `call` with this error until cleared.
    void ForceError(std::string call, ForcedError error);
    // Answers every later `call` with this raw JSON body (a hostile or broken service) until cleared.
    void ForceBody(std::string call, int status, std::string body);
    // Clears forced errors and forced bodies.
    void ClearForcedErrors();

    // A session ticket for the account, as a login would issue it (tests of services that check tickets).
    std::string IssueTicket(const std::string& playerId);
    // The player a ticket issued by this peer belongs to; none for any other text.
    std::optional<std::string> PlayerOfTicket(const std::string& ticket) const;
    // In issue order; "<redacted>" for each while secrets are redacted.
    std::vector<std::string> IssuedTickets() const;
    std::vector<AccountCall> Calls() const;
    void SetJournalLimits(JournalLimits limits);
    void SetRedactSecrets(bool redact);
    std::optional<AccountCall> LastCall(const std::string& name) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace TestPeers
