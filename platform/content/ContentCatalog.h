#pragma once
// The content catalog: every address the client may load from its content folder, what kind of asset it
// is, the file that holds it, the labels it is downloaded by and the addresses it needs loaded first.
//
// A catalog is one JSON object:
//   { "entries": [
//       { "address": "mainmenu", "kind": "scene", "labels": ["default"],
//         "dependencies": ["Assets/UI/menu.png"] },
//       { "address": "Assets/UI/menu.png", "kind": "sprite", "file": "ui/menu.png", "labels": ["default"] },
//       { "address": "Assets/Buffs/freeze.png", "kind": "spritesheet", "file": "fx/freeze.png",
//         "grid": [4, 2] },
//       { "address": "Strings/menu", "kind": "text", "file": "text/menu.json" } ] }
// Kinds: scene, template, sprite, spritesheet, text. Sprites, sheets and texts need a file; scenes and
// templates are built by code, and a file there only says that their content must be present. A sheet
// is cut into grid columns by rows, left to right and top to bottom (one cell when grid is absent).
//
// Files are paths inside the content folder: an absolute path, an empty one, a backslash or a ".."
// component refuses the whole catalog. Parsing never touches the file system.
//
// Remote catalogs (published by a content server, see ContentDelivery) name each file's size in bytes
// and its hex SHA-256, and their files are paths under the remote load path:
//       { "address": "Assets/UI/menu.png", "kind": "sprite", "file": "ui/menu.png",
//         "size": 1432, "sha256": "9f86d0...", "labels": ["default"] }
// There every file needs both, and a file path is made of plain segments (letters, digits, '.', '_',
// '-'; never "." or ".."), so it can name no other scheme, host or folder and carries no control or
// escape characters. A faulty entry of a remote catalog is left out, with its reason, and the rest is
// kept; a catalog that is not a list of entries, or lists an address twice, is refused whole. A local
// catalog may carry size and hash too; there they are checked for form only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class ContentKind { Scene, Template, Sprite, SpriteSheet, Text };

const char* ContentKindName(ContentKind kind);

struct ContentEntry {
    std::string Address;
    ContentKind Kind = ContentKind::Sprite;
    std::string File;  // relative to the content folder; may be empty for scenes and templates
    std::vector<std::string> Labels;
    std::vector<std::string> Dependencies;
    int Columns = 1, Rows = 1;  // sprite sheets
    // The file's size and lowercase hex SHA-256; -1 and empty when the catalog does not say.
    std::int64_t Size = -1;
    std::string Sha256;
    // From a remote catalog: the file is fetched into the download cache, not read from the folder.
    bool Remote = false;

    bool HasLabel(std::string_view label) const;
};

struct ContentCatalog {
    std::vector<ContentEntry> Entries;  // in catalog order, one per address

    // The largest file an entry may name.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{256} * 1024 * 1024;

    // The whole text is checked first: on any fault, nothing and a reason in error.
    static std::optional<ContentCatalog> Parse(std::string_view json, std::string& error);
    // A remote catalog: faulty entries are left out, each with a reason added to refused (which names
    // the entry); nothing and a reason in error when the catalog as a whole is unusable.
    static std::optional<ContentCatalog> ParseRemote(std::string_view json, std::string& error,
                                                     std::vector<std::string>& refused);
    // A path the content folder may hand out: relative, without ".." or backslashes.
    static bool IsSafeRelativePath(std::string_view path);
    // A path a remote file may have: plain segments joined by '/'.
    static bool IsSafeRemotePath(std::string_view path);
    // One plain segment: letters, digits, '.', '_', '-'; not empty, "." or "..".
    static bool IsSafeSegment(std::string_view segment);

private:
    static std::optional<ContentCatalog> Read(std::string_view json, std::string& error,
                                              std::vector<std::string>* refused);
};

}  // namespace Platform
