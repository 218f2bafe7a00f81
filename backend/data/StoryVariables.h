#pragma once
// The story variables of a quest: one JSON object whose members the story engine on the server keeps.
// Reading is lenient by design: malformed, empty or non-object text reads as an empty object, a member
// is found by its exact (case-sensitive) name, and a value that does not convert to the asked kind
// reads as missing. Nothing here throws.
//
// Conversions:
//   bool   true/false; a number (non-zero is true); the text "true" or "false" in any case
//   int32  an integer within range; a fractional number rounded half to even when within range;
//          a boolean as 1 or 0; a text of decimal digits (optional sign) within range
//   text   a string as stored (marker included); an integer, fraction or boolean as its JSON text
//   object an object
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Backend::Gloamkin::Data {

class StoryVariables {
public:
    // The empty object.
    StoryVariables();

    static StoryVariables Parse(std::string_view text);
    // A missing text is the empty object.
    static StoryVariables ParseOrEmpty(const std::optional<std::string>& text);

    bool Empty() const;
    std::size_t Size() const;
    bool Has(std::string_view name) const;

    std::optional<bool> GetBool(std::string_view name) const;
    std::optional<std::int32_t> GetInt(std::string_view name) const;
    std::optional<std::string> GetText(std::string_view name) const;
    std::optional<StoryVariables> GetObject(std::string_view name) const;

private:
    explicit StoryVariables(std::shared_ptr<const nlohmann::json> object);
    const nlohmann::json* Find(std::string_view name) const;

    // Always an object; shared, since a parsed object is never changed.
    std::shared_ptr<const nlohmann::json> object_;
};

}  // namespace Backend::Gloamkin::Data
