/*
 * Looks up, replaces and checks HTTP headers kept as a list, with one ASCII case-blind name
 * comparison shared by lookup, replacement and removal.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>

namespace Platform::Net {

namespace {

// Bytes outside A-Z pass unchanged, whatever the locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The first match wins when a name repeats; nullopt means absent, unlike a header whose value is
// empty.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& h : headers) {
        if (HeaderNameEquals(h.Name, name))
            return h.Value;
    }
    return std::nullopt;
}

void SetHeader(HttpHeaders& headers, std::string_view name, std::string value) {
    // Dropping all duplicates first leaves exactly one entry, at the end.
    RemoveHeader(headers, name);
    headers.push_back({std::string(name), std::move(value)});
}

void RemoveHeader(HttpHeaders& headers, std::string_view name) {
    std::erase_if(headers, [&](const HttpHeader& h) { return HeaderNameEquals(h.Name, name); });
}

bool IsValidHeaderName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), IsTokenChar);
}

bool IsValidHeaderValue(std::string_view value) {
    // The explicit length 3 keeps NUL in the set; without it the literal would stop after CR and
    // LF.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace Platform::Net
