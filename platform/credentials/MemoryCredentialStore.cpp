/*
 * Serves secrets from a map; while unavailable, each operation returns before touching it.
 */
#include "platform/credentials/MemoryCredentialStore.h"

namespace Platform {

std::optional<std::string> MemoryCredentialStore::Get(const std::string& key) {
    if (!available_)
        return std::nullopt;
    const auto it = secrets_.find(key);
    if (it == secrets_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::Set(const std::string& key, const std::string& secret) {
    if (!available_)
        return false;
    secrets_[key] = secret;
    return true;
}

bool MemoryCredentialStore::Delete(const std::string& key) {
    if (!available_)
        return false;
    // Erasing an absent key does nothing, so the result is true whether or not a secret was there.
    secrets_.erase(key);
    return true;
}

}  // namespace Platform
