#pragma once
// Secrets that must not sit in a plain file (the remembered login password): a small key to secret
// store over the desktop's secret service, one per engine.
//
//   auto& store = Platform::CredentialStore::Current();
//   store.Set("LoginPassword", password);          // false: not kept (no secret service)
//   std::optional<std::string> p = store.Get("LoginPassword");
//
// Current() is the store installed for this engine (tests install an in-memory one), else the secret
// service store (SecretServiceStore.h). Where no secret service runs (a headless machine without a
// session bus) nothing is stored at all: Set and Delete return false, Get returns nothing, and one
// warning says so. There is deliberately no file fallback.
//
// Secrets and keys are never logged. Main thread only.
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Whether secrets can be kept at all.
    virtual bool IsAvailable() = 0;
    // The secret under key; nothing when none is kept or the store is unavailable.
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // Keeps the secret under key, replacing an older one; false when it could not be kept.
    virtual bool Set(const std::string& key, const std::string& secret) = 0;
    // Forgets the secret under key; true when none is kept afterwards.
    virtual bool Delete(const std::string& key) = 0;

    // The current engine's store: the installed one, else the secret service store (made on first use).
    static CredentialStore& Current();
    // Replaces the current engine's store (null: back to the secret service store).
    static void Install(std::unique_ptr<CredentialStore> store);
};

}  // namespace Platform
