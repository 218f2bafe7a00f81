/*
 * Keeps the bucket and badge per engine and hands them out by name. The accessors return plain
 * references, so writing checks nothing; Variable checks the current value at each read.
 */
#include "shell/data/ContentPathVars.h"

#include <algorithm>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Log.h"

namespace Harrowlane {

namespace {

struct PathVars {
    std::string BUCKET = "bucket";
    std::string BADGE = "badge";
};

// Plain ASCII ranges, independent of the locale; '/', ':' and '%' fail.
bool SegmentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::string& ContentPathVars::BUCKET() {
    return Platform::EngineLocal<PathVars>().BUCKET;
}

std::string& ContentPathVars::BADGE() {
    return Platform::EngineLocal<PathVars>().BADGE;
}

// The empty test is needed because all_of is true for an empty range, and the dot tests because
// dots are allowed characters. "v1.2" passes, "a/b" does not.
bool ContentPathVars::IsPathSegment(std::string_view value) {
    return !value.empty() && value != "." && value != ".." && std::ranges::all_of(value, SegmentChar);
}

std::optional<std::string> ContentPathVars::Variable(std::string_view name) {
    const std::string* value = name == "BUCKET" ? &BUCKET() : name == "BADGE" ? &BADGE() : nullptr;
    if (!value)
        return std::nullopt;
    if (!IsPathSegment(*value)) {
        Platform::Log::Warning("content path variable {} is not a single path segment; refused", name);
        return std::nullopt;
    }
    return *value;
}

}  // namespace Harrowlane
