/*
 * Replaces secret values in JSON bodies before they are recorded. RedactJson parses the body, has
 * RedactValue walk the parsed tree in place, then prints the result; IsSecretHeader applies the
 * same case-blind comparison to header names. No state is kept between calls.
 */
#include "peers/Redact.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"

namespace TestPeers {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: tolower is undefined for a negative char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <std::size_t N>
bool AnyOf(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return SameLetters(n, name); });
}

}  // namespace

void RedactValue(nlohmann::json& value) {
    if (value.is_object()) {
        // A secret member is replaced whole: {"pin":{"a":1}} becomes {"pin":"<redacted>"}, and the
        // walk goes no deeper there.
        for (auto& [name, member] : value.items()) {
            if (IsSecretName(name))
                member = kRedacted;
            else
                RedactValue(member);
        }
    } else if (value.is_array()) {
        for (auto& item : value)
            RedactValue(item);
    }
}

bool IsSecretName(std::string_view name) {
    // Keep the size equal to the list: spare entries would be empty and match an empty name.
    static constexpr std::array<std::string_view, 10> kNames{
        "Password", "NewPassword", "SessionTicket",   "Ticket",   "Token",
        "Pin",      "Tfa",         "AndroidDeviceId", "CustomId", "DeviceId"};
    return AnyOf(kNames, name);
}

bool IsSecretHeader(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kHeaders{"Authorization", "X-Authorization",
                                                              "Proxy-Authorization", "Cookie"};
    return AnyOf(kHeaders, name);
}

std::string RedactJson(std::string_view body) {
    if (body.empty())
        return {};
    std::string error;
    // Depth-limited: the walk below recurses once per level.
    std::optional<nlohmann::json> value = Platform::Json::Parse(body, error);
    if (!value)
        return "<" + std::to_string(body.size()) + " bytes, not JSON: not kept>";
    RedactValue(*value);
    // With replace, invalid UTF-8 becomes U+FFFD; the default handler would throw.
    return value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace TestPeers
