#include "platform/account/AccountAnswer.h"

#include <utility>

#include "platform/engine/Json.h"

namespace Platform::Account::Answers {

using json = nlohmann::json;

namespace {

// Passes on just the value of the read, so a caller learns that there is no usable text but not
// the reason.
std::optional<std::string> StringAt(const json& object, const char* key) {
    return Json::Text(object, key).Value;
}

std::optional<int> IntAt(const json& object, const char* key) {
    return Json::Int32(object, key).Value;
}

std::optional<std::string> NonEmpty(std::optional<std::string> text) {
    if (text && text->empty())
        return std::nullopt;
    return text;
}

// A flag that can't be read counts as false, so callers can't tell it from one that was sent as
// false.
bool BoolAt(const json& object, const char* key) {
    return Json::Bool(object, key).Value.value_or(false);
}

}  // namespace

AccountError MakeError(int httpCode, std::string_view name, std::string message) {
    AccountError e;
    e.HttpCode = httpCode;
    e.Error = std::string(name);
    e.ErrorMessage = std::move(message);
    return e;
}

Answer Interpret(std::string_view callName, const Net::HttpResult& result) {
    if (result.Kind == Net::HttpResultKind::ConnectionError) {
        return {std::nullopt, MakeError(0, ErrorNames::ConnectionError,
                                        "could not reach the account service: " + result.Error)};
    }
    std::string unreadable;
    std::optional<json> parsed = Json::Parse(result.Body, unreadable);
    if (!parsed || !parsed->is_object()) {
        if (result.Status >= 400) {
            return {std::nullopt, MakeError(result.Status, ErrorNames::ServiceError,
                                            "the account service answered " + std::string(callName) +
                                                " with HTTP " + std::to_string(result.Status))};
        }
        if (result.Kind != Net::HttpResultKind::Success) {
            return {std::nullopt, MakeError(result.Status, ErrorNames::RequestFailed, result.Error)};
        }
        std::string message = "unreadable answer from the account service to " + std::string(callName);
        if (!unreadable.empty())
            message += ": " + unreadable;
        return {std::nullopt, MakeError(result.Status, ErrorNames::InvalidResponse, std::move(message))};
    }
    json& body = *parsed;
    if (result.Status >= 400 || body.contains("error")) {
        AccountError e;
        e.HttpCode = result.Status >= 400 ? result.Status : IntAt(body, "code").value_or(result.Status);
        // A nameless error (or one with an empty text) is the service's generic one: callers tell errors
        // apart by name, and an empty one would match nothing and say nothing in a report.
        e.Error = NonEmpty(StringAt(body, "error")).value_or(std::string(ErrorNames::ServiceError));
        e.ErrorCode = IntAt(body, "errorCode").value_or(0);
        e.ErrorMessage = NonEmpty(StringAt(body, "errorMessage"))
                             .value_or("the account service refused " + std::string(callName));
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
    // Moved, not copied: the answer is dropped right after.
    return {std::move(*data), {}};
}

std::optional<std::map<std::string, std::string>> TextTable(const json& data, std::string& why) {
    std::map<std::string, std::string> table;
    const auto it = data.find("Data");
    // A missing table is an empty one, not a failure.
    if (it == data.end())
        return table;
    if (!it->is_object()) {
        why = "Data is not an object";
        return std::nullopt;
    }
    for (const auto& [key, value] : it->items()) {
        // Strings are taken as they are, because dump would put quotes around them. Other values
        // keep their JSON form, so 5 becomes "5" and null becomes "null".
        table[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return table;
}

std::optional<LoginResult> Login(const json& data, std::string& why) {
    LoginResult r;
    auto ticket = StringAt(data, "SessionTicket");
    auto player = StringAt(data, "PlayerId");
    // An empty ticket or player id is refused like a missing one, and the ticket is checked first,
    // so why names it when both are absent.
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
    // The profile is optional, and a login without one still succeeds. The double dereference goes
    // through the optional and then the pointer to the object inside data.
    if (const auto p = Json::Object(data, "Profile").Value) {
        PlayerProfile profile;
        // Falls back to the id already stored in r, since player was moved from above.
        profile.PlayerId = StringAt(**p, "PlayerId").value_or(r.PlayerId);
        profile.DisplayName = StringAt(**p, "DisplayName");
        profile.Username = StringAt(**p, "Username");
        r.Profile = std::move(profile);
    }
    return r;
}

// Uses Login for the required ticket and id, so both calls fail for the same reasons. A missing
// user name becomes empty text and isn't an error.
std::optional<RegisterUserResult> Register(const json& data, std::string& why) {
    auto login = Login(data, why);
    if (!login)
        return std::nullopt;
    RegisterUserResult r;
    r.SessionTicket = std::move(login->SessionTicket);
    r.PlayerId = std::move(login->PlayerId);
    r.Username = StringAt(data, "Username").value_or("");
    return r;
}

std::optional<UpdateUserTitleDisplayNameResult> DisplayName(const json& data, std::string& why) {
    auto name = StringAt(data, "DisplayName");
    // Here an empty name is accepted, unlike the ticket and id in Login.
    if (!name) {
        why = "no display name";
        return std::nullopt;
    }
    return UpdateUserTitleDisplayNameResult{std::move(*name)};
}

}  // namespace Platform::Account::Answers
