#pragma once
// Secrets that must not sit in a plain file (the remembered login password): a small key to secret
// store over the desktop's secret service, one per engine.
//
//   auto& store = Platform::CredentialStore::Current();
//   store.Set("LoginPassword", password);  // fire and forget; Done(false): not kept
//   store.Get("LoginPassword", [self](std::optional<std::string> p) { if (self && p) ... });
//
// Every call answers once, on the main thread at step 2 of a later frame (never inside the call), like
// the other services' results; a store destroyed first answers nothing. Calls are carried out in the
// order they were made, so a Get after a Set sees the new secret. The secret service sits behind a bus
// that may be slow or wedged, so nothing here ever waits for it: see SecretServiceStore.h for the
// deadline.
//
// Current() is the store installed for this engine (tests install an in-memory one), else the secret
// service store (SecretServiceStore.h). Where no secret service runs (a headless machine without a
// session bus, or a bus without the service) nothing is stored at all: Set and Delete answer false, Get
// answers nothing, and one warning says so. There is deliberately no file fallback.
//
// Secrets and keys are never logged. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class CredentialStore {
public:
    using Found = std::function<void(std::optional<std::string>)>;
    using Done = std::function<void(bool)>;

    virtual ~CredentialStore() = default;

    // Whether secrets can be kept at all.
    virtual void IsAvailable(Done done) = 0;
    // The secret under key; nothing when none is kept or the store is unavailable.
    virtual void Get(const std::string& key, Found done) = 0;
    // Keeps the secret under key, replacing an older one; false when it could not be kept.
    virtual void Set(const std::string& key, const std::string& secret, Done done = {}) = 0;
    // Forgets the secret under key; true when none is kept afterwards.
    virtual void Delete(const std::string& key, Done done = {}) = 0;

    // The current engine's store: the installed one, else the secret service store (made on first use).
    static CredentialStore& Current();
    // Replaces the current engine's store (null: back to the secret service store).
    static void Install(std::unique_ptr<CredentialStore> store);
};

}  // namespace Platform
