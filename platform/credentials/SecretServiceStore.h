#pragma once
// The credential store over the desktop's secret service (libsecret): each key is one item of the
// client's own schema, so other applications' items are never read or replaced.
//
// The secret service is reached over the D-Bus session bus. Without a session bus address the store is
// unavailable from the start and libsecret is never called, because asking for a bus that does not exist
// can start a bus launcher and wait for it. The first call that fails for want of a service makes the
// store unavailable for the rest of the run. Either way one warning is logged, once.
#include <optional>
#include <string>

#include "platform/credentials/CredentialStore.h"

namespace Platform {

class SecretServiceStore : public CredentialStore {
public:
    // The schema name the items are kept under.
    static constexpr const char* SchemaName = "org.harrowlane.Client";

    bool IsAvailable() override;
    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& secret) override;
    bool Delete(const std::string& key) override;

    // Whether a session bus address is known (the environment names one, or the user's runtime folder
    // holds the bus socket).
    static bool HasSessionBus();

private:
    // False once the store is found unavailable; warns the first time.
    bool Usable();
    void GiveUp(const std::string& why);

    bool checked_ = false;
    bool available_ = false;
    bool warned_ = false;
};

}  // namespace Platform
