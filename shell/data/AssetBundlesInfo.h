#pragma once
// The per-platform content buckets of the remote configuration key "assetBundles": for each platform the
// content bucket id and the release badge that remote content is loaded from.
//
// JSON shape: {"ios": {"id": "...", "badge": "..."}, "android": {...}, "windows": {...}, "osx": {...}}.
// Member names match exactly, else regardless of letter case; members the record does not declare are
// ignored; a missing (or null) platform stays absent and a missing text stays empty.
#include <optional>
#include <string>
#include <string_view>

namespace Harrowlane {

struct AssetBundlesInfo {
    struct Entry {
        std::string id;     // the content bucket id
        std::string badge;  // the release badge

        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Ios : Entry {};
    struct Android : Entry {};
    struct Windows : Entry {};
    struct Osx : Entry {};

    std::optional<Ios> ios;
    std::optional<Android> android;
    std::optional<Windows> windows;
    std::optional<Osx> osx;

    // Nothing when the text is not JSON (or is nested too deeply), is not an object, or gives a member the
    // wrong JSON type (an entry that is not an object, an id or badge that is not text); `error` then says
    // why.
    static std::optional<AssetBundlesInfo> FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace Harrowlane
