#pragma once
// The body of a web service's answer read as JSON into a T (give T a from_json; nlohmann::json itself
// takes the value as it is). The text goes through Platform::Json's depth limit first, so no decoder
// recurses past it. Apart from the web client so that it can be tried on any bytes without a transfer.
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Json.h"

namespace Backend::Net {

// The decoded value, or nullopt with `why` set (the text is not JSON, is too deep, or from_json refused
// it). Never throws.
template <class T>
std::optional<T> DecodeJsonBody(std::span<const std::uint8_t> body, std::string& why) {
    std::optional<nlohmann::json> value = Platform::Json::Parse(body, why);
    if (!value)
        return std::nullopt;
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return std::move(*value);
    } else {
        try {
            return std::move(*value).template get<T>();
        } catch (const std::exception& e) {
            why = e.what();
            return std::nullopt;
        }
    }
}

}  // namespace Backend::Net
