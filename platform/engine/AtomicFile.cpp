#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace Platform {
namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

// Creates the missing folders of `dir`, each readable by this user only: the data folder holds the
// device identifier and the preferences.
bool CreateFolders(const std::filesystem::path& dir, std::string* error) {
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (auto p = dir; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return Fail(error, "cannot create " + it->string());
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view contents, std::string* error,
                       Folders folders) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (folders == Folders::Create && target.has_parent_path() && !CreateFolders(target.parent_path(), error))
        return false;
    // A fresh name that nobody can have planted: mkstemp creates the file itself (O_EXCL), so neither a
    // file nor a link left at a guessable name is ever opened.
    std::string temp = path + ".tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail(error, "cannot create a temporary file beside " + path);
    // mkstemp already asks for 0600; said again so that the file never depends on how it was made.
    if (::fchmod(fd, 0600) != 0) {
        Fail(error, "cannot restrict " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(error, "cannot write " + temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        Fail(error, "cannot flush " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot close " + temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return false;
    }
    // The fixed temporary name of earlier versions, possibly left by a crash: removed, never opened
    // (unlink drops a link itself, not what it points to).
    ::unlink((path + ".tmp").c_str());
    // Make the rename itself durable.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, std::string* error) {
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer; the type
    // check below then refuses it. It changes nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Fail(error, "cannot open " + path);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Fail(error, "cannot inspect " + path);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = path + " is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    if (st.st_size > 0)
        text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(error, "cannot read " + path);
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<std::string> AtomicFile::KeepAside(const std::string& path, std::string* error) {
    for (int i = 0; i < MaxKeptAside; ++i) {
        const std::string aside = path + ".corrupt" + (i == 0 ? std::string() : "." + std::to_string(i));
        // RENAME_NOREPLACE makes "is the name free" and the move one step: no earlier copy is lost to a
        // race either.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS) {
            Fail(error, "cannot move " + path + " to " + aside);
            return std::nullopt;
        }
        // A file system without the flag: look first, then move.
        std::error_code ec;
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found)
            continue;
        if (::rename(path.c_str(), aside.c_str()) == 0)
            return aside;
        Fail(error, "cannot move " + path + " to " + aside);
        return std::nullopt;
    }
    if (error)
        *error = std::to_string(MaxKeptAside) + " earlier copies of " + path + " are kept already";
    return std::nullopt;
}

}  // namespace Platform
