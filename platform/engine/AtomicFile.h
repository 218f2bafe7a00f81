#pragma once
// Whole-file reads and crash-safe writes: the new contents go to a temporary file beside the target,
// are flushed to disk, and replace the target by rename, so a reader sees the old file or the new one,
// never a torn mix. Written files are readable by this user only (0600), whatever stood at the target or
// beside it before: the temporary file gets a fresh unguessable name and is never opened through a link.
// A link planted at the target itself is replaced, never written through.
//
// Reads take regular files only and never wait: a FIFO, a device or a folder at the path is refused at
// once (opening a FIFO for reading would otherwise block until a writer came).
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class AtomicFile {
public:
    enum class Folders {
        Create,     // missing parent folders are made, 0700
        MustExist,  // a missing parent folder is an error (a path the user typed)
    };

    // On failure returns false and sets *error (when given).
    static bool Write(const std::string& path, std::string_view contents, std::string* error = nullptr,
                      Folders folders = Folders::Create);
    // nullopt when the file does not exist, is not a regular file or cannot be read; *error (when
    // given) then says which.
    static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr);

    // How many unusable copies of one file KeepAside keeps.
    static constexpr int MaxKeptAside = 10;
    // Moves whatever stands at path (an unusable file kept for a look later) to "<path>.corrupt", or,
    // when that is taken by an earlier copy, to the first free "<path>.corrupt.1" .. ".corrupt.9": an
    // earlier copy is never replaced. Returns the name it took; nullopt with *error when every name is
    // taken or the move fails (the file then stays where it was).
    static std::optional<std::string> KeepAside(const std::string& path, std::string* error = nullptr);
};

}  // namespace Platform
