/*
 * Converts server list entries between JSON and ServerInfo, refusing bad input with an exception
 * that says where it went wrong. ParseList parses the text, checks that it is an array and
 * converts the entries in order through from_json, which relies on the small readers for its
 * members. One bad entry fails the whole list, so callers never get a partial one.
 */
#include "backend/net/ServerInfo.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"

namespace Backend {

namespace {

using Json = nlohmann::json;

// Members of the wrong type or out of range throw, naming the member; a fractional or oversized count is
// refused rather than truncated or wrapped. Missing and null members keep the default.
void ReadInt(const Json& j, std::string_view member, std::int32_t& out) {
    // Checked() throws for a bad value and gives nothing for a missing or null one, so out is
    // written only when there is a real number.
    if (auto v = Platform::Json::Int32(j, member).Checked())
        out = *v;
}

void ReadText(const Json& j, std::string_view member, std::string& out) {
    if (auto v = Platform::Json::Text(j, member).Checked())
        out = std::move(*v);
}

void ReadOptionalText(const Json& j, std::string_view member, std::optional<std::string>& out) {
    // Assigned unconditionally, unlike the readers above: a missing or null member clears out.
    out = Platform::Json::Text(j, member).Checked();
}

}  // namespace

void to_json(Json& j, const ServerInfo& info) {
    // An absent Location is written as null, which from_json reads back as absent, so the value
    // survives a round trip.
    j = Json{{"InstanceId", info.InstanceId},
             {"DisplayName", info.DisplayName},
             {"DisplayLocation", info.DisplayLocation},
             {"Name", info.Name},
             {"Url", info.Url},
             {"Version", info.Version},
             {"Location", info.Location ? Json(*info.Location) : Json(nullptr)},
             {"Players", info.Players},
             {"MaxPlayers", info.MaxPlayers}};
}

void from_json(const Json& j, ServerInfo& info) {
    if (!j.is_object())
        throw std::runtime_error("entry is not an object");
    // Filled on the side and moved over at the end, so a member that throws leaves the caller's
    // info untouched.
    ServerInfo read;
    ReadInt(j, "InstanceId", read.InstanceId);
    ReadText(j, "DisplayName", read.DisplayName);
    ReadText(j, "DisplayLocation", read.DisplayLocation);
    ReadText(j, "Name", read.Name);
    ReadText(j, "Url", read.Url);
    ReadText(j, "Version", read.Version);
    ReadOptionalText(j, "Location", read.Location);
    ReadInt(j, "Players", read.Players);
    ReadInt(j, "MaxPlayers", read.MaxPlayers);
    info = std::move(read);
}

std::vector<ServerInfo> ServerInfo::ParseList(std::string_view text) {
    std::string error;
    std::optional<Json> parsed = Platform::Json::Parse(text, error);
    if (!parsed)
        throw std::runtime_error(error);
    const Json& list = *parsed;
    if (!list.is_array())
        throw std::runtime_error("not a JSON list");
    std::vector<ServerInfo> servers;
    servers.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            servers.push_back(list[i].get<ServerInfo>());
        } catch (const std::exception& e) {
            // Adds the zero-based position: a number as the third element gives "entry 2: entry is
            // not an object".
            throw std::runtime_error(fmt::format("entry {}: {}", i, e.what()));
        }
    }
    return servers;
}

}  // namespace Backend
