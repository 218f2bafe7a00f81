#pragma once
// The account service client over HTTP and JSON.
//
// Wire format. Every call is POST Settings::BaseUrl() + "/Client/<CallName>" (the call names are the
// method names below) with "Content-Type: application/json" and a JSON object body: the request record's
// members under their own names plus "TitleId". Calls made after a login carry the session ticket in the
// header "X-Authorization". Answers are JSON objects:
//   {"code": 200, "status": "OK", "data": {...result members...}}
//   {"code": 400, "status": "BadRequest", "error": "AccountNotFound", "errorCode": 1001,
//    "errorMessage": "User not found"}
// An answer is an error when its HTTP status is 400 or above or when it has an "error" member. A success
// whose data lacks what the caller relies on (a login without a ticket or player id) is reported as an
// InvalidResponse error, never as a success; so is an answer that is not JSON or is nested too deeply
// (see AccountAnswer.h, which reads every answer).
//
// Every call carries a secret (a password, a device or custom id, or the session ticket), so calls go
// only over https or to this machine: with a plain http address elsewhere each call is held back, with
// one warning naming the address, and fails with RequestFailed.
//
// Otherwise the client logs nothing: the records carry tickets, passwords and device ids, and callers log
// failures through their own error line.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/account/IAccountService.h"
#include "platform/net/HttpClient.h"

namespace Platform::Account {

class AccountService : public IAccountService {
public:
    AccountService();
    ~AccountService() override;
    AccountService(const AccountService&) = delete;
    AccountService& operator=(const AccountService&) = delete;

    // The client the game uses, one per engine: made on first use, destroyed (aborting what it still
    // waits for) with its engine.
    static AccountService& Default();

    void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                  ResultCallback<LoginResult> done, ErrorCallback failed) override;
    void LoginWithEmailAddress(const LoginWithEmailAddressRequest& request, ResultCallback<LoginResult> done,
                               ErrorCallback failed) override;
    void LoginWithCustomID(const LoginWithCustomIDRequest& request, ResultCallback<LoginResult> done,
                           ErrorCallback failed) override;
    void RegisterUser(const RegisterUserRequest& request, ResultCallback<RegisterUserResult> done,
                      ErrorCallback failed) override;
    void LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                             ResultCallback<LinkAndroidDeviceIDResult> done, ErrorCallback failed) override;
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                    ResultCallback<UpdateUserTitleDisplayNameResult> done,
                                    ErrorCallback failed) override;
    void GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> done,
                      ErrorCallback failed) override;
    void GetUserReadOnlyData(const GetUserDataRequest& request, ResultCallback<GetUserDataResult> done,
                             ErrorCallback failed) override;
    void GetUserPublisherReadOnlyData(const GetUserDataRequest& request,
                                      ResultCallback<GetUserDataResult> done, ErrorCallback failed) override;

    bool IsLoggedIn() const override { return !sessionTicket_.empty(); }
    const std::string& PlayerId() const override { return playerId_; }
    void ForgetSession() override;

    // Calls still waiting for their answer.
    std::size_t PendingCount() const { return http_.ActiveCount(); }

private:
    // Sends one call; `decode` turns the answer's data into the result or says why it cannot.
    template <class Result, class Decode>
    void Invoke(std::string_view callName, const nlohmann::json& body, bool authenticated, Decode decode,
                ResultCallback<Result> done, ErrorCallback failed);
    void FailLater(AccountError error, ErrorCallback failed);
    void KeepSession(const std::string& ticket, const std::string& playerId);

    Net::HttpClient http_;
    std::string sessionTicket_;
    std::string playerId_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform::Account
