#pragma once
// One entry of the game-server list that the operators keep in the account service's title data under
// "server": a JSON array of objects with the member names below.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Backend {

struct ServerInfo {
    std::int32_t InstanceId = 0;
    std::string DisplayName;      // shown in the server list
    std::string DisplayLocation;  // region shown in the server list
    std::string Name;             // technical name, used in the probe log
    std::string Url;              // HTTP address: probed, and handed to Server::SetUrl when chosen
    std::string Version;
    // Region key that groups servers for the choice. Absent (missing or null) is its own group: entries
    // without a region are compared with each other, never with a named region.
    std::optional<std::string> Location;
    std::int32_t Players = 0;
    std::int32_t MaxPlayers = 0;

    // The list from the title data text. Throws std::runtime_error saying what is wrong (not JSON, nested
    // too deeply, not a list, an entry that is not an object, a member of the wrong type or out of range);
    // unknown members are ignored and missing ones keep their defaults.
    static std::vector<ServerInfo> ParseList(std::string_view text);

    friend bool operator==(const ServerInfo&, const ServerInfo&) = default;
};

// Members as in the title data. from_json throws std::runtime_error as ParseList does.
void to_json(nlohmann::json& j, const ServerInfo& info);
void from_json(const nlohmann::json& j, ServerInfo& info);

}  // namespace Backend
