#include "platform/account/AccountService.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/account/AccountAnswer.h"
#include "platform/account/Settings.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Url.h"

namespace Platform::Account {

using json = nlohmann::json;

namespace {

using Answers::MakeError;

// The vector converts to a JSON array of strings, in the same order and with duplicates kept.
json Keys(const std::vector<std::string>& keys) {
    return keys;
}

void AddDevice(json& body, const std::string& model, const std::string& os) {
    if (!model.empty())
        body["AndroidDevice"] = model;
    if (!os.empty())
        body["OS"] = os;
}

}  // namespace

AccountService::AccountService() = default;

// Refusals queued by FailLater hold only a weak reference to this flag, so once it is cleared and
// released they skip their callback.
AccountService::~AccountService() {
    *alive_ = false;
}

AccountService& AccountService::Default() {
    // One per engine: a test's own engine starts logged out, and the client's transfers end with it.
    return EngineLocal<AccountService>();
}

// Only local state changes; nothing is sent. A login still waiting for its answer will set the
// session again when that answer arrives.
void AccountService::ForgetSession() {
    sessionTicket_.clear();
    playerId_.clear();
}

// Both values are replaced together so that they belong to the same account. With two logins under
// way, the one answered last wins.
void AccountService::KeepSession(const std::string& ticket, const std::string& playerId) {
    sessionTicket_ = ticket;
    playerId_ = playerId;
}

void AccountService::FailLater(AccountError error, ErrorCallback failed) {
    // Like every other result, a local refusal arrives on a later frame, not inside the call.
    std::weak_ptr<bool> alive = alive_;
    // The queued function owns the error and the callback, since the caller's copies are gone by
    // the time it runs.
    MainThread::Post([alive, error = std::move(error), failed = std::move(failed)] {
        const auto a = alive.lock();
        if (a && *a && failed)
            failed(error);
    });
}

template <class Result, class Decode>
void AccountService::Invoke(std::string_view callName, const json& body, bool authenticated, Decode decode,
                            ResultCallback<Result> done, ErrorCallback failed) {
    const std::string& titleId = Settings::TitleId();
    if (titleId.empty()) {
        return FailLater(
            MakeError(0, ErrorNames::TitleIdNotSet, "no title id is set for the account service"),
            std::move(failed));
    }
    if (authenticated && sessionTicket_.empty()) {
        return FailLater(
            MakeError(0, ErrorNames::NotLoggedIn, std::string(callName) + " needs a login first"),
            std::move(failed));
    }
    // Every call carries a secret (a password, a device or custom id, or the session ticket), so none
    // goes over plain http to another machine.
    const std::string url = Settings::BaseUrl() + "/Client/" + std::string(callName);
    if (!Net::KeepsSecrets(url)) {
        Log::Warning("account service: {} is held back: it is not sent over plain http to {}", callName,
                     Net::LoggableOrigin(url));
        return FailLater(
            MakeError(0, ErrorNames::RequestFailed,
                      std::string(callName) + " is not sent over plain http to " + Net::LoggableOrigin(url)),
            std::move(failed));
    }
    json full = body;
    full["TitleId"] = titleId;
    std::string text;
    try {
        text = full.dump();
    } catch (const json::exception&) {
        return FailLater(MakeError(0, ErrorNames::RequestFailed,
                                   "a text of the " + std::string(callName) + " request is not valid UTF-8"),
                         std::move(failed));
    }

    auto request =
        Net::HttpRequest::Post(url, text, "application/json").WithHeader("Accept", "application/json");
    if (authenticated)
        request.WithHeader("X-Authorization", sessionTicket_);

    http_.Send(std::move(request), [this, name = std::string(callName), decode, done = std::move(done),
                                    failed = std::move(failed)](const Net::HttpResult& result) {
        Answers::Answer answer = Answers::Interpret(name, result);
        if (!answer.Data) {
            if (failed)
                failed(answer.Error);
            return;
        }
        std::string why;
        std::optional<Result> decoded = decode(*answer.Data, why);
        if (!decoded) {
            if (failed) {
                failed(MakeError(result.Status, ErrorNames::InvalidResponse,
                                 "the account service's answer to " + name + " is incomplete: " + why));
            }
            return;
        }
        if constexpr (std::is_same_v<Result, LoginResult> || std::is_same_v<Result, RegisterUserResult>) {
            KeepSession(decoded->SessionTicket, decoded->PlayerId);
        }
        if (done)
            done(*decoded);
    });
}

void AccountService::LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& request,
                                              ResultCallback<LoginResult> done, ErrorCallback failed) {
    // A braced list of pairs that start with a string becomes a JSON object. CreateAccount is sent
    // even when false, while RequestProfile is sent only when true.
    json body = {{"AndroidDeviceId", request.AndroidDeviceId}, {"CreateAccount", request.CreateAccount}};
    AddDevice(body, request.AndroidDevice, request.OS);
    if (request.RequestProfile)
        body["RequestProfile"] = true;
    Invoke<LoginResult>("LoginWithAndroidDeviceID", body, false, Answers::Login, std::move(done),
                        std::move(failed));
}

void AccountService::LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                           ResultCallback<LoginResult> done, ErrorCallback failed) {
    json body = {{"Email", request.Email}, {"Password", request.Password}};
    if (request.RequestProfile)
        body["RequestProfile"] = true;
    Invoke<LoginResult>("LoginWithEmailAddress", body, false, Answers::Login, std::move(done),
                        std::move(failed));
}

void AccountService::LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                       ResultCallback<LoginResult> done, ErrorCallback failed) {
    json body = {{"CustomId", request.CustomId}, {"CreateAccount", request.CreateAccount}};
    if (request.RequestProfile)
        body["RequestProfile"] = true;
    Invoke<LoginResult>("LoginWithCustomID", body, false, Answers::Login, std::move(done), std::move(failed));
}

void AccountService::RegisterUser(const RegisterUserRequest& request, ResultCallback<RegisterUserResult> done,
                                  ErrorCallback failed) {
    json body = {{"Email", request.Email}, {"Password", request.Password}, {"Username", request.Username}};
    // Only an unset name is left out; one that is set but empty is still sent.
    if (request.DisplayName)
        body["DisplayName"] = *request.DisplayName;
    Invoke<RegisterUserResult>("RegisterUser", body, false, Answers::Register, std::move(done),
                               std::move(failed));
}

void AccountService::LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                                         ResultCallback<LinkAndroidDeviceIDResult> done,
                                         ErrorCallback failed) {
    json body = {{"AndroidDeviceId", request.AndroidDeviceId}, {"ForceLink", request.ForceLink}};
    AddDevice(body, request.AndroidDevice, request.OS);
    // This call has no result members, so any answer that is not an error counts as success.
    // std::in_place makes an optional that holds a value; an empty one would be reported as
    // InvalidResponse.
    auto decode = [](const json&, std::string&) {
        return std::optional<LinkAndroidDeviceIDResult>(std::in_place);
    };
    Invoke<LinkAndroidDeviceIDResult>("LinkAndroidDeviceID", body, true, decode, std::move(done),
                                      std::move(failed));
}

void AccountService::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& request,
                                                ResultCallback<UpdateUserTitleDisplayNameResult> done,
                                                ErrorCallback failed) {
    json body = {{"DisplayName", request.DisplayName}};
    Invoke<UpdateUserTitleDisplayNameResult>("UpdateUserTitleDisplayName", body, true, Answers::DisplayName,
                                             std::move(done), std::move(failed));
}

void AccountService::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> done,
                                  ErrorCallback failed) {
    json body = json::object();
    // An empty list is left out rather than sent as an empty array, which is how the request asks
    // for every key.
    if (!request.Keys.empty())
        body["Keys"] = Keys(request.Keys);
    // Wraps the text table in the result record; when there is no table, the reason is already in
    // why for Invoke to report.
    auto decode = [](const json& data, std::string& why) -> std::optional<GetTitleDataResult> {
        auto table = Answers::TextTable(data, why);
        if (!table)
            return std::nullopt;
        return GetTitleDataResult{std::move(*table)};
    };
    Invoke<GetTitleDataResult>("GetTitleData", body, true, decode, std::move(done), std::move(failed));
}

namespace {

// Shared by both user data calls, which differ only in their call name. Without a player id the
// member is absent, which means the logged-in player.
json UserDataBody(const GetUserDataRequest& request) {
    json body = json::object();
    if (request.PlayerId)
        body["PlayerId"] = *request.PlayerId;
    if (!request.Keys.empty())
        body["Keys"] = Keys(request.Keys);
    return body;
}

// A named function rather than a lambda, since both user data calls pass it to Invoke.
std::optional<GetUserDataResult> DecodeUserData(const json& data, std::string& why) {
    auto table = Answers::TextTable(data, why);
    if (!table)
        return std::nullopt;
    return GetUserDataResult{std::move(*table)};
}

}  // namespace

void AccountService::GetUserReadOnlyData(const GetUserDataRequest& request,
                                         ResultCallback<GetUserDataResult> done, ErrorCallback failed) {
    Invoke<GetUserDataResult>("GetUserReadOnlyData", UserDataBody(request), true, DecodeUserData,
                              std::move(done), std::move(failed));
}

void AccountService::GetUserPublisherReadOnlyData(const GetUserDataRequest& request,
                                                  ResultCallback<GetUserDataResult> done,
                                                  ErrorCallback failed) {
    Invoke<GetUserDataResult>("GetUserPublisherReadOnlyData", UserDataBody(request), true, DecodeUserData,
                              std::move(done), std::move(failed));
}

}  // namespace Platform::Account
