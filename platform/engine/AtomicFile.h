#pragma once
// Whole-file reads and crash-safe writes: the new contents go to a temporary file beside the target,
// are flushed to disk, and replace the target by rename, so a reader sees the old file or the new one,
// never a torn mix. Written files are readable by this user only (0600), whatever stood at the target or
// beside it before: the temporary file gets a fresh unguessable name and is never opened through a link.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class AtomicFile {
public:
    // Creates missing parent folders, 0700. On failure returns false and sets *error (when given).
    static bool Write(const std::string& path, std::string_view contents, std::string* error = nullptr);
    // nullopt when the file does not exist or cannot be read.
    static std::optional<std::string> Read(const std::string& path);
};

}  // namespace Platform
