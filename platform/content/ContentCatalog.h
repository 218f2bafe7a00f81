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

    bool HasLabel(std::string_view label) const;
};

struct ContentCatalog {
    std::vector<ContentEntry> Entries;  // in catalog order, one per address

    // The whole text is checked first: on any fault, nothing and a reason in error.
    static std::optional<ContentCatalog> Parse(std::string_view json, std::string& error);
    // A path the content folder may hand out: relative, without ".." or backslashes.
    static bool IsSafeRelativePath(std::string_view path);
};

}  // namespace Platform
