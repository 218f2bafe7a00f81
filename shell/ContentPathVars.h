#pragma once
// The two values that the asset-delivery library puts into its remote load path. The boot screen sets
// them from the remote configuration before the first remote catalog or content request
// (`ContentPathVars::BUCKET() = id`). They belong to the current engine: a new one starts with the
// placeholders.
#include <string>

namespace Harrowlane {

struct ContentPathVars {
    static std::string& BUCKET();  // the content bucket id; "bucket" until set
    static std::string& BADGE();   // the release badge; "badge" until set
};

}  // namespace Harrowlane
