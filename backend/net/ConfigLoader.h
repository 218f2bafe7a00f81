#pragma once
// Loads the game configuration document from the chosen game server, and reads records out of tables of
// JSON texts (remote configuration, title data).
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "backend/net/ServerWebClient.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace Backend {

class ConfigLoader {
public:
    ConfigLoader() = delete;

    // Downloads and installs the configuration through Server::Web(); done runs once it is current.
    static void Load(Net::ServerWebClient::DoneCallback done, Net::WebClient::ErrorCallback onError);

    // The record decoded from the JSON text under key (give T a from_json); a default record when the key
    // is missing, and also, with a warning, when its text does not decode into a T.
    template <class T>
    static T FromJson(const std::map<std::string, std::string>& data, const std::string& key) {
        const auto it = data.find(key);
        if (it == data.end())
            return T{};
        std::string why;
        if (std::optional<nlohmann::json> value = Platform::Json::Parse(it->second, why)) {
            try {
                return std::move(*value).template get<T>();
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        Platform::Log::Warning("ConfigLoader: the value of \"{}\" does not decode: {}",
                               Platform::Log::OneLine(key), Platform::Log::OneLine(why));
        return T{};
    }
};

}  // namespace Backend
