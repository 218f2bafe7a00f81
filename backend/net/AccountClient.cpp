/*
 * Wraps the account service's asynchronous calls in plain callbacks. Each method fills a request,
 * hands it to the service behind service_ together with a success and an error handler, and
 * returns without a result of its own. The success handlers are either passed through as given or
 * wrapped to pick the useful part out of the answer. Errors end in the caller's callback or in
 * OnError. The title is not part of these requests: it sits in the account settings, so Init has
 * to run before the first call that depends on it.
 */
#include "backend/net/AccountClient.h"

#include <utility>

#include "platform/account/AccountService.h"
#include "platform/account/Settings.h"
#include "platform/engine/Log.h"

namespace Backend::Net {

using Platform::Log;
namespace Account = Platform::Account;

namespace {

// The caller's error callback when there is one, else the error line.
AccountClient::ErrorCallback OrLogged(AccountClient::ErrorCallback onError) {
    // An empty std::function throws when called, so the service is given a handler that can be
    // called in either case.
    if (onError)
        return onError;
    return &AccountClient::OnError;
}

// Shared success handler of both read-only data calls. It logs only the number of entries, never
// keys or values. The table belongs to the answer, so done should copy whatever it needs after it
// returns.
std::function<void(const Account::GetUserDataResult&)> CountedTable(
    std::function<void(const AccountClient::Table&)> done) {
    return [done = std::move(done)](const Account::GetUserDataResult& result) {
        Log::Info("{}", result.Data.size());
        if (done)
            done(result.Data);
    };
}

}  // namespace

// service_ does not own the client in either constructor; nothing here deletes it.
AccountClient::AccountClient() : service_(&Account::AccountService::Default()) {}

AccountClient::AccountClient(Account::IAccountService& service) : service_(&service) {}

void AccountClient::Init(const std::string& titleId) {
    Account::Settings::SetTitleId(titleId);
}

// Logs the title set at this moment; a later Init is not reported.
void AccountClient::Start() {
    Log::Info("Account service title: {}", Log::OneLine(Account::Settings::TitleId()));
}

void AccountClient::OnError(const AccountError& error) {
    Log::Error("Account service call failed: {}", Log::OneLine(error.Report()));
}

void AccountClient::LoginWithEmail(const std::string& email, const std::string& password,
                                   std::function<void(const LoginResult&)> done,
                                   ErrorCallback onErrorCallback) {
    Account::LoginWithEmailAddressRequest request;
    request.Email = email;
    request.Password = password;
    service_->LoginWithEmailAddress(request, std::move(done), OrLogged(std::move(onErrorCallback)));
}

void AccountClient::RegisterEmail(const std::string& username, const std::string& email,
                                  const std::string& password,
                                  std::function<void(const RegisterUserResult&)> done,
                                  std::function<void()> failed) {
    Account::RegisterUserRequest request;
    request.Username = username;
    request.Email = email;
    request.Password = password;
    // failed takes no argument, so the caller learns that registration failed but not why; the
    // reason appears only in the log line.
    service_->RegisterUser(request, std::move(done), [failed = std::move(failed)](const AccountError& error) {
        OnError(error);
        if (failed)
            failed();
    });
}

// done gets the name from the answer, not the one requested, so the caller should show that one.
void AccountClient::SavePlayerName(const std::string& playerName,
                                   std::function<void(const std::string&)> done) {
    Account::UpdateUserTitleDisplayNameRequest request;
    request.DisplayName = playerName;
    service_->UpdateUserTitleDisplayName(
        request,
        [done = std::move(done)](const Account::UpdateUserTitleDisplayNameResult& result) {
            if (done)
                done(result.DisplayName);
        },
        &OnError);
}

void AccountClient::GetTitleData(const std::string& key,
                                 std::function<void(const std::optional<std::string>&)> action) {
    Account::GetTitleDataRequest request;
    request.Keys = {key};
    // The answer comes after this method has returned, so the handler keeps its own copy of key
    // instead of a reference to the parameter.
    service_->GetTitleData(
        request,
        [key, action = std::move(action)](const Account::GetTitleDataResult& result) {
            if (!action)
                return;
            // A key stored with an empty text still gives a value; only an absent key gives
            // nullopt.
            const auto it = result.Data.find(key);
            action(it == result.Data.end() ? std::nullopt : std::optional<std::string>(it->second));
        },
        &OnError);
}

// Asks for several keys in one request. An absent key is not reported separately, so the caller
// has to check the table for each key it needs.
void AccountClient::LoadConfig(const std::vector<std::string>& keys, std::function<void(const Table&)> done) {
    Account::GetTitleDataRequest request;
    request.Keys = keys;
    service_->GetTitleData(
        request,
        [done = std::move(done)](const Account::GetTitleDataResult& result) {
            if (done)
                done(result.Data);
        },
        &OnError);
}

void AccountClient::GetDataReadOnly(const std::string& id, const std::vector<std::string>& keys,
                                    std::function<void(const Table&)> done) {
    Account::GetUserDataRequest request;
    request.PlayerId = id;
    request.Keys = keys;
    service_->GetUserReadOnlyData(request, CountedTable(std::move(done)), &OnError);
}

// Differs from GetDataReadOnly in the service call, which reads the publisher's data, and in
// letting the caller handle the failure.
void AccountClient::GetPubDataReadOnly(const std::string& id, const std::vector<std::string>& keys,
                                       std::function<void(const Table&)> done,
                                       ErrorCallback onErrorCallback) {
    Account::GetUserDataRequest request;
    request.PlayerId = id;
    request.Keys = keys;
    service_->GetUserPublisherReadOnlyData(request, CountedTable(std::move(done)),
                                           OrLogged(std::move(onErrorCallback)));
}

void AccountClient::LoginWithCustomId(const std::string& customId,
                                      std::function<void(const LoginResult&)> onResult) {
    Account::LoginWithCustomIDRequest request;
    request.CustomId = customId;
    // With this flag a new id and a known one take the same path, so no registration call is
    // needed first.
    request.CreateAccount = true;
    request.RequestProfile = true;
    service_->LoginWithCustomID(request, std::move(onResult), &OnError);
}

}  // namespace Backend::Net
