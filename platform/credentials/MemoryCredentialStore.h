#pragma once
// A credential store that keeps its secrets in memory only, for tests and for runs that must not touch
// the desktop's keyring. With available off it behaves as a machine without a secret service: nothing
// is kept. A change takes effect at the call; its answer comes on a later frame, as for any store.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/credentials/CredentialStore.h"

namespace Platform {

class MemoryCredentialStore : public CredentialStore {
public:
    explicit MemoryCredentialStore(bool available = true) : available_(available) {}
    ~MemoryCredentialStore() override;

    void IsAvailable(Done done) override;
    void Get(const std::string& key, Found done) override;
    void Set(const std::string& key, const std::string& secret, Done done = {}) override;
    void Delete(const std::string& key, Done done = {}) override;

    // What is kept, at once, for tests that look.
    std::optional<std::string> Get(const std::string& key) const;
    const std::map<std::string, std::string>& Secrets() const { return secrets_; }

private:
    template <class Callback, class Value>
    void Answer(Callback done, Value value);

    bool available_;
    std::map<std::string, std::string> secrets_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform
