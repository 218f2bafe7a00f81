#pragma once
// A version number read from its dotted text: two to four whole-number components (major, minor, and
// optionally build and revision), as in "2.5", "2.0.1" or "1.4.2.7".
//
//   if (auto v = Version::Parse(text)) Log::Info("server: {}", v->ToString());
//   else Log::Warning("not a version: {}", Log::OneLine(text));
//
// Refused (none): fewer than two or more than four components, an empty component, anything but the
// digits 0-9 in a component (signs, spaces, letters), and a component beyond 2147483647. Space around
// the whole text is ignored, so a value read from a file with its line break still reads.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct Version {
    std::int32_t Major = 0;
    std::int32_t Minor = 0;
    std::optional<std::int32_t> Build;
    std::optional<std::int32_t> Revision;  // only with a build

    static std::optional<Version> Parse(std::string_view text);

    // The components present, dotted: Parse(v.ToString()) == v.
    std::string ToString() const;

    // Component by component; an absent component is lower than any present one ("2.5" < "2.5.0").
    friend std::strong_ordering operator<=>(const Version& a, const Version& b);
    friend bool operator==(const Version&, const Version&) = default;
};

}  // namespace Platform
