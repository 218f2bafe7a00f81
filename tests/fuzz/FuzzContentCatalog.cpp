// Arbitrary bytes as a content catalog, read both as a local and as a remote one. Nothing may crash or
// escape as an exception, and whatever the remote reader lets through must be safe to turn into a cache
// name and an address: a plain path, a 64-digit lowercase hash, a size within the limit. The remote
// reader is the stricter one, so a remote catalog it takes whole, the local reader takes too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentCatalog.h"
#include "tests/fuzz/QuietLog.h"

namespace {

using Platform::ContentCatalog;
using Platform::ContentEntry;

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool LowerHex(std::string_view s) {
    if (s.size() != 64)
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

void CheckRemoteEntry(const ContentEntry& e) {
    if (!e.Remote)
        Broken("a remote entry not marked remote", e.Address);
    if (e.File.empty()) {
        if (!e.Sha256.empty() || e.Size != -1)
            Broken("a size or hash without a file", e.Address);
        return;
    }
    if (!ContentCatalog::IsSafeRemotePath(e.File) || !ContentCatalog::IsSafeRelativePath(e.File))
        Broken("an unsafe remote path", e.File);
    if (!LowerHex(e.Sha256))
        Broken("a hash that cannot name a cache file", e.Sha256);
    if (e.Size < 0 || e.Size > ContentCatalog::kMaxFileBytes)
        Broken("a size out of range", e.Address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> refused;
    const auto remote = ContentCatalog::ParseRemote(text, error, refused);
    const auto local = ContentCatalog::Parse(text, error);
    if (!remote)
        return 0;
    for (const auto& e : remote->Entries)
        CheckRemoteEntry(e);
    if (refused.empty()) {
        if (!local || local->Entries.size() != remote->Entries.size())
            Broken("a remote catalog the local reader refuses", std::string(text));
    }
    return 0;
}
