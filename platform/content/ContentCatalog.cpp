#include "platform/content/ContentCatalog.h"
#include "platform/engine/Json.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace Platform {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<std::string_view, ContentKind>, 5> kKinds{{
    {"scene", ContentKind::Scene},
    {"template", ContentKind::Template},
    {"sprite", ContentKind::Sprite},
    {"spritesheet", ContentKind::SpriteSheet},
    {"text", ContentKind::Text},
}};

std::optional<ContentKind> KindOf(std::string_view name) {
    for (const auto& [n, k] : kKinds)
        if (n == name)
            return k;
    return std::nullopt;
}

bool NeedsFile(ContentKind kind) {
    return kind == ContentKind::Sprite || kind == ContentKind::SpriteSheet || kind == ContentKind::Text;
}

// A list of non-empty strings, or absent.
bool ReadNames(const json& entry, const char* key, std::vector<std::string>& out) {
    auto it = entry.find(key);
    if (it == entry.end())
        return true;
    if (!it->is_array())
        return false;
    for (const json& v : *it) {
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            return false;
        out.push_back(v.get<std::string>());
    }
    return true;
}

std::optional<ContentEntry> ReadEntry(const json& entry, std::size_t index, std::string& error) {
    const std::string at = "entry " + std::to_string(index);
    if (!entry.is_object()) {
        error = at + " is not an object";
        return std::nullopt;
    }
    ContentEntry e;
    auto address = entry.find("address");
    if (address == entry.end() || !address->is_string() || address->get_ref<const std::string&>().empty()) {
        error = at + " has no address";
        return std::nullopt;
    }
    e.Address = address->get<std::string>();
    const std::string named = at + " ('" + e.Address + "')";
    auto kind = entry.find("kind");
    auto k =
        kind != entry.end() && kind->is_string() ? KindOf(kind->get_ref<const std::string&>()) : std::nullopt;
    if (!k) {
        error = named + " has no known kind";
        return std::nullopt;
    }
    e.Kind = *k;
    if (auto file = entry.find("file"); file != entry.end()) {
        if (!file->is_string() || !ContentCatalog::IsSafeRelativePath(file->get_ref<const std::string&>())) {
            error = named + " has a file path outside the content folder";
            return std::nullopt;
        }
        e.File = file->get<std::string>();
    } else if (NeedsFile(e.Kind)) {
        error = named + " has no file";
        return std::nullopt;
    }
    if (!ReadNames(entry, "labels", e.Labels) || !ReadNames(entry, "dependencies", e.Dependencies)) {
        error = named + " has labels or dependencies that are not a list of names";
        return std::nullopt;
    }
    if (auto grid = entry.find("grid"); grid != entry.end()) {
        const bool ok = e.Kind == ContentKind::SpriteSheet && grid->is_array() && grid->size() == 2 &&
                        (*grid)[0].is_number_integer() && (*grid)[1].is_number_integer() &&
                        (*grid)[0].get<std::int64_t>() >= 1 && (*grid)[1].get<std::int64_t>() >= 1 &&
                        (*grid)[0].get<std::int64_t>() <= 4096 && (*grid)[1].get<std::int64_t>() <= 4096;
        if (!ok) {
            error = named + " has a grid that is not two counts from 1 to 4096 on a sprite sheet";
            return std::nullopt;
        }
        e.Columns = static_cast<int>((*grid)[0].get<std::int64_t>());
        e.Rows = static_cast<int>((*grid)[1].get<std::int64_t>());
    }
    return e;
}

}  // namespace

const char* ContentKindName(ContentKind kind) {
    for (const auto& [n, k] : kKinds)
        if (k == kind)
            return n.data();
    return "asset";
}

bool ContentEntry::HasLabel(std::string_view label) const {
    return std::find(Labels.begin(), Labels.end(), label) != Labels.end();
}

bool ContentCatalog::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    // Each component: not empty ("a//b"), not "." alone, never "..".
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view text, std::string& error) {
    std::optional<json> parsed = Json::Parse(text, error);
    if (!parsed)
        return std::nullopt;
    json& doc = *parsed;
    auto entries = doc.is_object() ? doc.find("entries") : doc.end();
    if (!doc.is_object() || entries == doc.end() || !entries->is_array()) {
        error = "\"entries\" is not a list";
        return std::nullopt;
    }
    ContentCatalog catalog;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        auto e = ReadEntry((*entries)[i], i, error);
        if (!e)
            return std::nullopt;
        if (!seen.insert(e->Address).second) {
            error = "address '" + e->Address + "' is listed twice";
            return std::nullopt;
        }
        catalog.Entries.push_back(std::move(*e));
    }
    return catalog;
}

}  // namespace Platform
