#pragma once
// A credential store that keeps its secrets in memory only, for tests and for runs that must not touch
// the desktop's keyring. With available off it behaves as a machine without a secret service: nothing
// is kept.
#include <map>
#include <optional>
#include <string>

#include "platform/credentials/CredentialStore.h"

namespace Platform {

class MemoryCredentialStore : public CredentialStore {
public:
    explicit MemoryCredentialStore(bool available = true) : available_(available) {}

    bool IsAvailable() override { return available_; }
    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& secret) override;
    bool Delete(const std::string& key) override;

    // What is kept, for tests that look.
    const std::map<std::string, std::string>& Secrets() const { return secrets_; }

private:
    bool available_;
    std::map<std::string, std::string> secrets_;
};

}  // namespace Platform
