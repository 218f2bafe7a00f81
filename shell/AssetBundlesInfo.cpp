#include "shell/AssetBundlesInfo.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

namespace Harrowlane {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The member of that name: the exact spelling wins over one that differs only in case.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
    if (auto it = object.find(name); it != object.end())
        return &*it;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), name))
            return &it.value();
    return nullptr;
}

void ReadText(const nlohmann::json& object, std::string_view path, std::string_view name, std::string& out) {
    const nlohmann::json* value = Member(object, name);
    if (!value || value->is_null())
        return;
    if (!value->is_string())
        throw std::runtime_error(std::string(path) + "." + std::string(name) + " is not a text");
    out = value->get<std::string>();
}

template <class E>
void ReadEntry(const nlohmann::json& root, std::string_view name, std::optional<E>& out) {
    const nlohmann::json* value = Member(root, name);
    if (!value || value->is_null())
        return;
    if (!value->is_object())
        throw std::runtime_error(std::string(name) + " is not an object");
    E entry;
    ReadText(*value, name, "id", entry.id);
    ReadText(*value, name, "badge", entry.badge);
    out = std::move(entry);
}

}  // namespace

std::optional<AssetBundlesInfo> AssetBundlesInfo::FromJson(std::string_view text, std::string* error) {
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object())
            throw std::runtime_error("the value is not an object");
        AssetBundlesInfo info;
        ReadEntry(root, "ios", info.ios);
        ReadEntry(root, "android", info.android);
        ReadEntry(root, "windows", info.windows);
        ReadEntry(root, "osx", info.osx);
        return info;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

}  // namespace Harrowlane
