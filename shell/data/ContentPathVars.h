#pragma once
// The two values that the asset-delivery library puts into its remote load path. The boot screen sets
// them from the remote configuration before the first remote catalog or content request
// (`ContentPathVars::BUCKET() = id`). They belong to the current engine: a new one starts with the
// placeholders.
//
// The boot screen hands Variable to the library as its path-variable provider, so every request reads
// the values as they are at that moment. A value that is not one safe path segment is refused there
// (the request then fails): a remote value never reaches another folder or host of the content server.
#include <optional>
#include <string>
#include <string_view>

namespace Harrowlane {

struct ContentPathVars {
    static std::string& BUCKET();  // the content bucket id; "bucket" until set
    static std::string& BADGE();   // the release badge; "badge" until set

    // "BUCKET" and "BADGE" by name; none for another name or a value that is no safe path segment.
    static std::optional<std::string> Variable(std::string_view name);
    // Letters, digits, '.', '_' and '-', at least one, and neither "." nor "..".
    static bool IsPathSegment(std::string_view value);
};

}  // namespace Harrowlane
