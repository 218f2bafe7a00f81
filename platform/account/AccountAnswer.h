#pragma once
// How the account service client reads an answer: the HTTP result of a call to the data object it
// carries or the error it stands for, and the data object to each call's result record. Kept apart from
// the transport so that every answer a service might give can be tried without one.
//
// Every outside text is parsed with Platform::Json's depth limit; a value that is too deep, not JSON or
// not an object is an InvalidResponse (or the HTTP error it came with), never a crash. Member types are
// checked: a member of the wrong type reads as absent, and what a result cannot do without (a login's
// ticket and player id) makes the answer incomplete.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/account/AccountError.h"
#include "platform/account/AccountModels.h"
#include "platform/net/HttpResult.h"

namespace Platform::Account::Answers {

// Either the answer's data object (an empty object when it has none) or the error it stands for.
struct Answer {
    std::optional<nlohmann::json> Data;
    AccountError Error;
};

Answer Interpret(std::string_view callName, const Net::HttpResult& result);

AccountError MakeError(int httpCode, std::string_view name, std::string message);

// Result records from a data object; nullopt with `why` set when something the record needs is missing.
std::optional<LoginResult> Login(const nlohmann::json& data, std::string& why);
std::optional<RegisterUserResult> Register(const nlohmann::json& data, std::string& why);
std::optional<UpdateUserTitleDisplayNameResult> DisplayName(const nlohmann::json& data, std::string& why);
// The "Data" member's keys to texts. A value that is not text is kept as its JSON text rather than dropped.
std::optional<std::map<std::string, std::string>> TextTable(const nlohmann::json& data, std::string& why);

}  // namespace Platform::Account::Answers
