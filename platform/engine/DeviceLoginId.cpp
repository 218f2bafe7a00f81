/*
 * Gives the current engine its device login id, reading the file once per data folder and caching
 * the outcome. Load returns a valid kept id or writes a fresh one, and tightens the folder's
 * permissions on both paths. A failure is cached as well, so Get does not try again until the
 * folder changes.
 */
#include "platform/engine/DeviceLoginId.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLength = 32;  // 128 bits as hex

// An empty id with looked set means the load failed, which differs from not having tried.
struct Kept {
    std::string folder;  // the data folder the value belongs to
    bool looked = false;
    std::optional<std::string> id;
};

// Uppercase hex is rejected, as NewId writes lowercase only.
bool IsId(const std::string& s) {
    return s.size() == kLength && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

std::string NewId() {
    std::random_device rd;
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < kLength) {
        // Each draw gives eight digits, lowest four bits first (0x1234abcd becomes "dcba4321"), so
        // four draws fill the id.
        const std::uint32_t v = rd();
        for (int shift = 0; shift < 32 && id.size() < kLength; shift += 4)
            id.push_back(hex[(v >> shift) & 0xf]);
    }
    return id;
}

// The folder opens an account: only its owner may look into it.
void OwnerOnly(const fs::path& folder) {
    struct stat st {};
    // 077 selects the group and other bits; when none is set the folder is left alone. Otherwise
    // only the owner's bits stay, so 0755 becomes 0700.
    if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & 077) == 0)
        return;
    if (::chmod(folder.c_str(), st.st_mode & 0700) != 0)
        Log::Warning("The data folder could not be made private to its owner");
}

std::optional<std::string> Load(const fs::path& folder) {
    const fs::path path = folder / std::string(DeviceLoginId::FileName);
    std::error_code ec;
    // Looks at the link itself, so a dangling link counts as existing and is not taken for a first
    // use.
    const bool exists = fs::exists(fs::symlink_status(path, ec));
    if (exists) {
        std::optional<std::string> stored = AtomicFile::Read(path.string());
        if (!stored) {
            Log::Warning("The device login id cannot be read: logging in by device is off");
            return std::nullopt;
        }
        std::string id = *stored;
        // The file is written with a newline at its end; untrimmed, its 33 characters would fail
        // IsId and the id would be replaced at each load.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
            id.pop_back();
        if (IsId(id)) {
            OwnerOnly(folder);
            return id;
        }
        Log::Warning("The kept device login id is not valid; a new one is made");
    }
    std::string id = NewId();
    std::string error;
    if (!AtomicFile::Write(path.string(), id + "\n", &error)) {
        Log::Warning("The device login id could not be kept ({}): logging in by device is off",
                     Log::OneLine(error));
        return std::nullopt;
    }
    OwnerOnly(folder);
    return id;
}

}  // namespace

std::optional<std::string> DeviceLoginId::Get() {
    Kept& kept = EngineLocal<Kept>();
    const std::string& folder = Application::persistentDataPath();
    if (!kept.looked || kept.folder != folder) {
        kept.folder = folder;
        kept.id = Load(folder);
        kept.looked = true;
    }
    return kept.id;
}

}  // namespace Platform
