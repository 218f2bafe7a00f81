#pragma once
// The account service calls the game needs, as a component on the persistent backend object: title,
// logins, registration, display name, title data and read-only user data. Each call returns at once and
// answers later on the main thread through the callbacks given. A failure is handed to the caller's own
// error callback where a call takes one; everywhere else it is logged by OnError as one error line and
// the success callback is simply never called. Nothing is retried, cached or stored here.
//
// Requests carry passwords and the answers session tickets: no request or result is ever logged.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/account/AccountError.h"
#include "platform/account/AccountModels.h"
#include "platform/account/IAccountService.h"
#include "platform/engine/Component.h"

namespace Backend::Net {

class AccountClient : public Platform::Component {
public:
    using AccountError = Platform::Account::AccountError;
    using LoginResult = Platform::Account::LoginResult;
    using RegisterUserResult = Platform::Account::RegisterUserResult;
    using Table = std::map<std::string, std::string>;
    using ErrorCallback = std::function<void(const AccountError&)>;

    // Over the process-wide account service client.
    AccountClient();
    // Over another client (tests); it must outlive this component's calls.
    explicit AccountClient(Platform::Account::IAccountService& service);

    // Sets the title of every later call.
    void Init(const std::string& titleId);

    // done: the session ticket and account id. Without onErrorCallback the failure is logged.
    void LoginWithEmail(const std::string& email, const std::string& password,
                        std::function<void(const LoginResult&)> done, ErrorCallback onErrorCallback);
    // failed (optional) runs after the failure has been logged.
    void RegisterEmail(const std::string& username, const std::string& email, const std::string& password,
                       std::function<void(const RegisterUserResult&)> done, std::function<void()> failed = {});
    // done (optional): the display name as the service stored it.
    void SavePlayerName(const std::string& playerName, std::function<void(const std::string&)> done);
    // action: the value of the key, or nothing when the title data has no such key.
    void GetTitleData(const std::string& key, std::function<void(const std::optional<std::string>&)> action);
    // done: key to value of the keys that exist.
    void LoadConfig(const std::vector<std::string>& keys, std::function<void(const Table&)> done);
    // The read-only user data of account id; the number of entries is logged before done runs.
    void GetDataReadOnly(const std::string& id, const std::vector<std::string>& keys,
                         std::function<void(const Table&)> done);
    // The publisher's read-only user data of account id; as GetDataReadOnly, with an error callback.
    void GetPubDataReadOnly(const std::string& id, const std::vector<std::string>& keys,
                            std::function<void(const Table&)> done, ErrorCallback onErrorCallback);
    // Logs in with a custom id, creating the account when no account has it, with the player's profile.
    void LoginWithCustomId(const std::string& customId, std::function<void(const LoginResult&)> onResult);

    // The one error line of a failure nobody else handles.
    static void OnError(const AccountError& error);

protected:
    void Start() override;

private:
    Platform::Account::IAccountService* service_;
};

}  // namespace Backend::Net
