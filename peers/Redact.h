#pragma once
// Secrets out of a peer's journal: what a long-running peer (the sandbox) keeps of a request must not
// be a password, a session ticket, a two-factor code or a device identifier (which logs a device in).
// The peer answers from the request as it came; only the record it keeps is redacted.
//
//   record.Body = TestPeers::RedactJson(request.Body);   // {"Email":"a@b","Password":"<redacted>"}
//
// Secret members are found by name in any case and at any depth of a JSON body; a body that is not JSON
// is replaced by a note of its length, since nothing in it can be told apart. Secret headers are the
// authorisation ones and cookies.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace TestPeers {

// What a redacted value reads as.
inline constexpr const char* kRedacted = "<redacted>";

// Member names (any case) whose values are secrets.
bool IsSecretName(std::string_view name);
// Header names (any case) whose values are secrets.
bool IsSecretHeader(std::string_view name);
// The body with every secret member's value replaced by kRedacted, compact; "" stays "".
std::string RedactJson(std::string_view body);
// The same on a parsed value, in place (the value must have come through the depth-limited reader).
void RedactValue(nlohmann::json& value);

}  // namespace TestPeers
