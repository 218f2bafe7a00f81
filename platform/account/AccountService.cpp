#include "platform/account/AccountService.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/account/Settings.h"
#include "platform/engine/MainThread.h"

namespace Platform::Account {

using json = nlohmann::json;

namespace {

std::optional<std::string> StringAt(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> IntAt(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(v);
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

bool BoolAt(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

AccountError MakeError(int httpCode, std::string_view name, std::string message) {
    AccountError e;
    e.HttpCode = httpCode;
    e.Error = std::string(name);
    e.ErrorMessage = std::move(message);
    return e;
}

// Either the answer's data object or the error it stands for.
struct Answer {
    std::optional<json> Data;
    AccountError Error;
};

Answer Interpret(std::string_view callName, const Net::HttpResult& result) {
    if (result.Kind == Net::HttpResultKind::ConnectionError) {
        return {std::nullopt, MakeError(0, ErrorNames::ConnectionError,
                                        "could not reach the account service: " + result.Error)};
    }
    const json body = json::parse(result.Body.begin(), result.Body.end(), nullptr, false);
    if (!body.is_object()) {
        if (result.Status >= 400) {
            return {std::nullopt, MakeError(result.Status, ErrorNames::ServiceError,
                                            "the account service answered " + std::string(callName) +
                                                " with HTTP " + std::to_string(result.Status))};
        }
        if (result.Kind != Net::HttpResultKind::Success) {
            return {std::nullopt, MakeError(result.Status, ErrorNames::RequestFailed, result.Error)};
        }
        return {std::nullopt,
                MakeError(result.Status, ErrorNames::InvalidResponse,
                          "unreadable answer from the account service to " + std::string(callName))};
    }
    if (result.Status >= 400 || body.contains("error")) {
        AccountError e;
        e.HttpCode = result.Status >= 400 ? result.Status : IntAt(body, "code").value_or(result.Status);
        e.Error = StringAt(body, "error").value_or(std::string(ErrorNames::ServiceError));
        e.ErrorCode = IntAt(body, "errorCode").value_or(0);
        e.ErrorMessage =
            StringAt(body, "errorMessage").value_or("the account service refused " + std::string(callName));
        return {std::nullopt, std::move(e)};
    }
    if (result.Kind != Net::HttpResultKind::Success) {
        return {std::nullopt, MakeError(result.Status, ErrorNames::RequestFailed, result.Error)};
    }
    const auto data = body.find("data");
    if (data == body.end())
        return {json::object(), {}};
    if (!data->is_object()) {
        return {std::nullopt, MakeError(result.Status, ErrorNames::InvalidResponse,
                                        "the account service's answer to " + std::string(callName) +
                                            " has no data object")};
    }
    return {*data, {}};
}

// Keys to texts. A value that is not text is kept as its JSON text rather than dropped.
std::optional<std::map<std::string, std::string>> TextTable(const json& data, std::string& why) {
    std::map<std::string, std::string> table;
    const auto it = data.find("Data");
    if (it == data.end())
        return table;
    if (!it->is_object()) {
        why = "Data is not an object";
        return std::nullopt;
    }
    for (const auto& [key, value] : it->items()) {
        table[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return table;
}

std::optional<LoginResult> DecodeLogin(const json& data, std::string& why) {
    LoginResult r;
    auto ticket = StringAt(data, "SessionTicket");
    auto player = StringAt(data, "PlayerId");
    if (!ticket || ticket->empty()) {
        why = "no session ticket";
        return std::nullopt;
    }
    if (!player || player->empty()) {
        why = "no player id";
        return std::nullopt;
    }
    r.SessionTicket = std::move(*ticket);
    r.PlayerId = std::move(*player);
    r.NewlyCreated = BoolAt(data, "NewlyCreated");
    if (const auto p = data.find("Profile"); p != data.end() && p->is_object()) {
        PlayerProfile profile;
        profile.PlayerId = StringAt(*p, "PlayerId").value_or(r.PlayerId);
        profile.DisplayName = StringAt(*p, "DisplayName");
        profile.Username = StringAt(*p, "Username");
        r.Profile = std::move(profile);
    }
    return r;
}

std::optional<RegisterUserResult> DecodeRegister(const json& data, std::string& why) {
    auto login = DecodeLogin(data, why);
    if (!login)
        return std::nullopt;
    RegisterUserResult r;
    r.SessionTicket = std::move(login->SessionTicket);
    r.PlayerId = std::move(login->PlayerId);
    r.Username = StringAt(data, "Username").value_or("");
    return r;
}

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

AccountService::~AccountService() {
    *alive_ = false;
}

AccountService& AccountService::Default() {
    static AccountService service;
    return service;
}

void AccountService::ForgetSession() {
    sessionTicket_.clear();
    playerId_.clear();
}

void AccountService::KeepSession(const std::string& ticket, const std::string& playerId) {
    sessionTicket_ = ticket;
    playerId_ = playerId;
}

void AccountService::FailLater(AccountError error, ErrorCallback failed) {
    // Like every other result, a local refusal arrives on a later frame, not inside the call.
    std::weak_ptr<bool> alive = alive_;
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

    auto request = Net::HttpRequest::Post(Settings::BaseUrl() + "/Client/" + std::string(callName), text,
                                          "application/json")
                       .WithHeader("Accept", "application/json");
    if (authenticated)
        request.WithHeader("X-Authorization", sessionTicket_);

    http_.Send(std::move(request), [this, name = std::string(callName), decode, done = std::move(done),
                                    failed = std::move(failed)](const Net::HttpResult& result) {
        Answer answer = Interpret(name, result);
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
    json body = {{"AndroidDeviceId", request.AndroidDeviceId}, {"CreateAccount", request.CreateAccount}};
    AddDevice(body, request.AndroidDevice, request.OS);
    if (request.RequestProfile)
        body["RequestProfile"] = true;
    Invoke<LoginResult>("LoginWithAndroidDeviceID", body, false, DecodeLogin, std::move(done),
                        std::move(failed));
}

void AccountService::LoginWithEmailAddress(const LoginWithEmailAddressRequest& request,
                                           ResultCallback<LoginResult> done, ErrorCallback failed) {
    json body = {{"Email", request.Email}, {"Password", request.Password}};
    if (request.RequestProfile)
        body["RequestProfile"] = true;
    Invoke<LoginResult>("LoginWithEmailAddress", body, false, DecodeLogin, std::move(done),
                        std::move(failed));
}

void AccountService::LoginWithCustomID(const LoginWithCustomIDRequest& request,
                                       ResultCallback<LoginResult> done, ErrorCallback failed) {
    json body = {{"CustomId", request.CustomId}, {"CreateAccount", request.CreateAccount}};
    if (request.RequestProfile)
        body["RequestProfile"] = true;
    Invoke<LoginResult>("LoginWithCustomID", body, false, DecodeLogin, std::move(done), std::move(failed));
}

void AccountService::RegisterUser(const RegisterUserRequest& request, ResultCallback<RegisterUserResult> done,
                                  ErrorCallback failed) {
    json body = {{"Email", request.Email}, {"Password", request.Password}, {"Username", request.Username}};
    if (request.DisplayName)
        body["DisplayName"] = *request.DisplayName;
    Invoke<RegisterUserResult>("RegisterUser", body, false, DecodeRegister, std::move(done),
                               std::move(failed));
}

void AccountService::LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& request,
                                         ResultCallback<LinkAndroidDeviceIDResult> done,
                                         ErrorCallback failed) {
    json body = {{"AndroidDeviceId", request.AndroidDeviceId}, {"ForceLink", request.ForceLink}};
    AddDevice(body, request.AndroidDevice, request.OS);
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
    auto decode = [](const json& data, std::string& why) -> std::optional<UpdateUserTitleDisplayNameResult> {
        auto name = StringAt(data, "DisplayName");
        if (!name) {
            why = "no display name";
            return std::nullopt;
        }
        return UpdateUserTitleDisplayNameResult{std::move(*name)};
    };
    Invoke<UpdateUserTitleDisplayNameResult>("UpdateUserTitleDisplayName", body, true, decode,
                                             std::move(done), std::move(failed));
}

void AccountService::GetTitleData(const GetTitleDataRequest& request, ResultCallback<GetTitleDataResult> done,
                                  ErrorCallback failed) {
    json body = json::object();
    if (!request.Keys.empty())
        body["Keys"] = Keys(request.Keys);
    auto decode = [](const json& data, std::string& why) -> std::optional<GetTitleDataResult> {
        auto table = TextTable(data, why);
        if (!table)
            return std::nullopt;
        return GetTitleDataResult{std::move(*table)};
    };
    Invoke<GetTitleDataResult>("GetTitleData", body, true, decode, std::move(done), std::move(failed));
}

namespace {

json UserDataBody(const GetUserDataRequest& request) {
    json body = json::object();
    if (request.PlayerId)
        body["PlayerId"] = *request.PlayerId;
    if (!request.Keys.empty())
        body["Keys"] = Keys(request.Keys);
    return body;
}

std::optional<GetUserDataResult> DecodeUserData(const json& data, std::string& why) {
    auto table = TextTable(data, why);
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
