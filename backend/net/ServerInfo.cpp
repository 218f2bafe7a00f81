#include "backend/net/ServerInfo.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Backend {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Bad(std::string_view member, std::string_view why) {
    throw std::runtime_error(fmt::format("member \"{}\" {}", member, why));
}

// A whole number within the 32-bit range; a fractional or oversized value is refused rather than
// truncated or wrapped.
void ReadInt(const Json& j, std::string_view member, std::int32_t& out) {
    const auto it = j.find(member);
    if (it == j.end() || it->is_null())
        return;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi))
            Bad(member, "is out of range");
        out = static_cast<std::int32_t>(v);
        return;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < lo || v > hi)
            Bad(member, "is out of range");
        out = static_cast<std::int32_t>(v);
        return;
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        if (!std::isfinite(v) || std::trunc(v) != v)
            Bad(member, "is not a whole number");
        if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
            Bad(member, "is out of range");
        out = static_cast<std::int32_t>(v);
        return;
    }
    Bad(member, "is not a number");
}

void ReadText(const Json& j, std::string_view member, std::string& out) {
    const auto it = j.find(member);
    if (it == j.end() || it->is_null())
        return;
    if (!it->is_string())
        Bad(member, "is not a text");
    out = it->get<std::string>();
}

void ReadOptionalText(const Json& j, std::string_view member, std::optional<std::string>& out) {
    const auto it = j.find(member);
    if (it == j.end() || it->is_null()) {
        out.reset();
        return;
    }
    if (!it->is_string())
        Bad(member, "is not a text");
    out = it->get<std::string>();
}

}  // namespace

void to_json(Json& j, const ServerInfo& info) {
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
    Json list;
    try {
        list = Json::parse(text);
    } catch (const Json::exception& e) {
        throw std::runtime_error(fmt::format("not JSON ({})", e.what()));
    }
    if (!list.is_array())
        throw std::runtime_error("not a JSON list");
    std::vector<ServerInfo> servers;
    servers.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            servers.push_back(list[i].get<ServerInfo>());
        } catch (const std::exception& e) {
            throw std::runtime_error(fmt::format("entry {}: {}", i, e.what()));
        }
    }
    return servers;
}

}  // namespace Backend
