/*
 * Turns catalog JSON into a checked list of entries and holds the name and path rules that other
 * content code applies as well. Parse and ParseRemote share one reader, Read, which hands each
 * listed object to ReadEntry; whether a refused list was passed decides if a faulty entry ends the
 * parse or is skipped. Reasons travel back through a string that names the entry by index and,
 * once known, by address. Nothing is kept between calls, and an entry joins the result only after
 * its checks have passed.
 */
#include "platform/content/ContentCatalog.h"
#include "platform/engine/Json.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/net/Sha256.h"

namespace Platform {
namespace {

using nlohmann::json;

// Read in both directions: KindOf finds the kind for a catalog word, ContentKindName the word for
// a kind. A new kind needs a row here, or catalogs that use it are refused.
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

// Decides only whether a missing file is a fault. A file given for a scene or template is still
// checked in ReadEntry.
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
    // Names read before a faulty one stay in out; ReadEntry then discards the whole entry, so they
    // go no further.
    for (const json& v : *it) {
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            return false;
        out.push_back(v.get<std::string>());
    }
    return true;
}

// "size" and "sha256": both or neither; required on a remote entry with a file.
bool ReadIntegrity(const json& entry, ContentEntry& e, bool remote, const std::string& named,
                   std::string& error) {
    auto size = entry.find("size");
    auto hash = entry.find("sha256");
    const bool hasSize = size != entry.end();
    const bool hasHash = hash != entry.end();
    // A local entry may pass here with neither field; its Size then stays -1 and its hash empty.
    if (!hasSize && !hasHash) {
        if (remote && !e.File.empty()) {
            error = named + " has no size and SHA-256 for its file";
            return false;
        }
        return true;
    }
    // At least one field is present by now. One alone is refused, and so are both on an entry
    // without a file.
    if (hasSize != hasHash || e.File.empty()) {
        error = named + " needs a file with both a size and a SHA-256";
        return false;
    }
    // The type is tested before the value is read, since reading a string as a number throws. An
    // unsigned value too large for the signed type turns negative and fails the range test.
    if (!size->is_number_integer() || size->get<std::int64_t>() < 0 ||
        size->get<std::int64_t>() > ContentCatalog::kMaxFileBytes) {
        error = named + " has a size that is not a count of bytes up to " +
                std::to_string(ContentCatalog::kMaxFileBytes);
        return false;
    }
    if (!hash->is_string() || !Net::Sha256::IsHexDigest(hash->get_ref<const std::string&>())) {
        error = named + " has a SHA-256 that is not 64 hex digits";
        return false;
    }
    e.Size = size->get<std::int64_t>();
    e.Sha256 = hash->get<std::string>();
    // The digest is later compared as text with a computed one and names the cache file, so both
    // spellings of a hash must become one.
    std::transform(e.Sha256.begin(), e.Sha256.end(), e.Sha256.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return true;
}

std::optional<ContentEntry> ReadEntry(const json& entry, std::size_t index, bool remote, std::string& error) {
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
    // Later messages carry the address too, such as entry 3 ('Strings/menu'); the index counts
    // from 0, so that is the fourth entry.
    const std::string named = at + " ('" + e.Address + "')";
    auto kind = entry.find("kind");
    // A missing kind, one that is not a string and an unknown word all end in the same message.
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
        // Stricter than the check above, and applied on top of it: "ui/my menu.png" passes as a
        // relative path but is refused here for its space.
        if (remote && !ContentCatalog::IsSafeRemotePath(file->get_ref<const std::string&>())) {
            error = named + " has a file path that is not plain segments under the load path";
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
    // The order of the tests matters: the array and its length are confirmed before the elements
    // are touched, and the range before they are narrowed to int. [4, 2] gives 4 columns and 2
    // rows; [0, 2] is refused.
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
    // Has to come after the file is read, because ReadIntegrity looks at e.File to decide what is
    // required.
    if (!ReadIntegrity(entry, e, remote, named, error))
        return std::nullopt;
    e.Remote = remote;
    return e;
}

}  // namespace

const char* ContentKindName(ContentKind kind) {
    // data() can be returned as a C string because each name in the table views a whole literal,
    // which ends in a null and lives as long as the program.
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
    // The bound includes path.size() so that a trailing slash is seen: for "ui/" the second round
    // starts at 3, finds an empty part and refuses. Without one, the last round sets start to size
    // + 1 and ends the loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ContentCatalog::IsSafeSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..")
        return false;
    return std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

bool ContentCatalog::IsSafeRemotePath(std::string_view path) {
    if (path.empty())
        return false;
    std::size_t start = 0;
    // Leading, doubled and trailing slashes need no test of their own, since each leaves an empty
    // segment that IsSafeSegment refuses.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!IsSafeSegment(path.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view text, std::string& error) {
    return Read(text, error, nullptr);
}

std::optional<ContentCatalog> ContentCatalog::ParseRemote(std::string_view text, std::string& error,
                                                          std::vector<std::string>& refused) {
    return Read(text, error, &refused);
}

std::optional<ContentCatalog> ContentCatalog::Read(std::string_view text, std::string& error,
                                                   std::vector<std::string>* refused) {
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
        auto e = ReadEntry((*entries)[i], i, refused != nullptr, error);
        // The reason is moved to the list and error cleared, so a parse that succeeds does not
        // leave an entry's reason behind in error.
        if (!e && refused) {
            refused->push_back(std::move(error));
            error.clear();
            continue;
        }
        if (!e)
            return std::nullopt;
        // Only accepted entries are recorded, so a refused entry does not block a later good one
        // with the same address. Two accepted ones refuse the catalog, remote or local.
        if (!seen.insert(e->Address).second) {
            error = "address '" + e->Address + "' is listed twice";
            return std::nullopt;
        }
        catalog.Entries.push_back(std::move(*e));
    }
    return catalog;
}

}  // namespace Platform
