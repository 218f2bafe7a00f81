/*
 * Parses the per-platform bucket list, all or nothing. FromJson checks the root, then ReadEntry
 * handles one platform at a time and calls ReadText for its two texts. The helpers report a wrong
 * type by throwing, and FromJson turns the exception into an empty result and a message.
 */
#include "shell/data/AssetBundlesInfo.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

#include "platform/engine/Json.h"

namespace Harrowlane {

namespace {

namespace Json = Platform::Json;
constexpr auto AnyCase = Json::Names::AnyCase;

void ReadText(const nlohmann::json& object, std::string_view path, std::string_view name, std::string& out) {
    const auto member = Json::Text(object, name, AnyCase);
    if (!member.Problem.empty())
        throw std::runtime_error(std::string(path) + "." + std::string(name) + " is not a text");
    if (member.Value)
        out = *member.Value;
}

template <class E>
void ReadEntry(const nlohmann::json& root, std::string_view name, std::optional<E>& out) {
    const auto member = Json::Object(root, name, AnyCase);
    if (!member.Problem.empty())
        throw std::runtime_error(std::string(name) + " is not an object");
    if (!member.Value)
        return;
    // Filled aside and moved in last. An empty object still counts as present: "ios": {} gives an
    // entry with two empty texts.
    E entry;
    ReadText(**member.Value, name, "id", entry.id);
    ReadText(**member.Value, name, "badge", entry.badge);
    out = std::move(entry);
}

}  // namespace

std::optional<AssetBundlesInfo> AssetBundlesInfo::FromJson(std::string_view text, std::string* error) {
    try {
        std::string unreadable;
        const std::optional<nlohmann::json> root = Json::Parse(text, unreadable);
        if (!root)
            throw std::runtime_error(unreadable);
        if (!root->is_object())
            throw std::runtime_error("the value is not an object");
        AssetBundlesInfo info;
        ReadEntry(*root, "ios", info.ios);
        ReadEntry(*root, "android", info.android);
        ReadEntry(*root, "windows", info.windows);
        ReadEntry(*root, "osx", info.osx);
        return info;
    } catch (const std::exception& e) {
        // Callers may pass no error string; the reason is then dropped.
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

}  // namespace Harrowlane
