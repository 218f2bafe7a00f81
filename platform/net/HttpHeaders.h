#pragma once
// Header lists of HTTP requests and responses: in order, duplicates allowed, names compared without
// regard to case. Header values may carry session tickets: nothing here ever logs them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Net {

struct HttpHeader {
    std::string Name;
    std::string Value;

    friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

using HttpHeaders = std::vector<HttpHeader>;

bool HeaderNameEquals(std::string_view a, std::string_view b);
// The value of the first header of that name.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);
// Replaces every header of that name by one with this value (appended when there was none).
void SetHeader(HttpHeaders& headers, std::string_view name, std::string value);
void RemoveHeader(HttpHeaders& headers, std::string_view name);

// A name is a token of letters, digits and !#$%&'*+-.^_`|~; a value holds no CR, LF or NUL. Anything
// else could split one header into two on the wire.
bool IsValidHeaderName(std::string_view name);
bool IsValidHeaderValue(std::string_view value);

}  // namespace Platform::Net
