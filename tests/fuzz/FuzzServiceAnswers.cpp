// Arbitrary bytes as the answer of every HTTP service the client reads as JSON: the account service
// (each call's result, under each kind of HTTP status), the server list, the bundle information and a
// web-client body. Nothing may crash, overflow the stack, leak or escape as an exception, and the
// depth-limited parser must agree with the plain one on every text within the limit.
//
// The first byte picks the HTTP status the account answer comes with; the rest is the body. Seeds are
// answers as the services give them, and the hostile shapes that once crashed (a deep data object).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/net/JsonBody.h"
#include "backend/net/ServerInfo.h"
#include "platform/account/AccountAnswer.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "shell/data/AssetBundlesInfo.h"
#include "tests/fuzz/QuietLog.h"

namespace {

using nlohmann::json;
namespace Answers = Platform::Account::Answers;

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// Within the limit the depth-limited parser is the plain parser; past it, it refuses.
void CheckParser(std::string_view text) {
    std::string error;
    const auto limited = Platform::Json::Parse(text, error);
    const bool valid = json::accept(text);
    if (limited) {
        if (!valid)
            Broken("accepted what the plain parser refuses", std::string(text));
        if (*limited != json::parse(text))
            Broken("parsed differently", std::string(text));
        // Everything downstream of an accepted value recurses per level: it must stay shallow enough.
        (void)json::parse(limited->dump());
    } else if (error.rfind("not JSON", 0) == 0 && valid) {
        Broken("refused valid JSON as not JSON", error);
    }
}

void ProbeAccount(int status, std::span<const std::uint8_t> body) {
    Platform::Net::HttpResult result;
    result.Status = status;
    result.Kind = status == 0    ? Platform::Net::HttpResultKind::ConnectionError
                  : status < 400 ? Platform::Net::HttpResultKind::Success
                                 : Platform::Net::HttpResultKind::OtherError;
    result.Body.assign(body.begin(), body.end());
    Answers::Answer answer = Answers::Interpret("LoginWithEmailAddress", result);
    if (!answer.Data) {
        if (answer.Error.Error.empty())
            Broken("an error without a name", answer.Error.ErrorMessage);
        return;
    }
    std::string why;
    if (const auto login = Answers::Login(*answer.Data, why); login && login->SessionTicket.empty())
        Broken("a login without a ticket", login->PlayerId);
    (void)Answers::Register(*answer.Data, why);
    (void)Answers::DisplayName(*answer.Data, why);
    (void)Answers::TextTable(*answer.Data, why);
}

void ProbeServerList(std::string_view text) {
    std::vector<Backend::ServerInfo> servers;
    try {
        servers = Backend::ServerInfo::ParseList(text);
    } catch (const std::runtime_error&) {
        return;
    }
    // What was read is what the list says: writing it out and reading it back changes nothing.
    const json written = servers;
    if (Backend::ServerInfo::ParseList(written.dump()) != servers)
        Broken("the server list does not survive a round trip", written.dump());
}

void ProbeWebBody(std::span<const std::uint8_t> body) {
    std::string why;
    if (const auto value = Backend::Net::DecodeJsonBody<json>(body, why))
        (void)value->dump();
    (void)Backend::Net::DecodeJsonBody<std::vector<Backend::ServerInfo>>(body, why);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    if (size == 0)
        return 0;
    static constexpr int Statuses[] = {200, 200, 200, 204, 302, 400, 401, 404, 429, 500, 502, 0};
    const int status = Statuses[data[0] % std::size(Statuses)];
    const std::span<const std::uint8_t> body(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());

    CheckParser(text);
    ProbeAccount(status, body);
    ProbeServerList(text);
    std::string error;
    (void)Harrowlane::AssetBundlesInfo::FromJson(text, &error);
    ProbeWebBody(body);
    return 0;
}
