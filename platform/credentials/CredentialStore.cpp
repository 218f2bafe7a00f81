/*
 * Holds one credential store per engine and builds the default one only when it is first asked
 * for.
 */
#include "platform/credentials/CredentialStore.h"

#include <utility>

#include "platform/credentials/SecretServiceStore.h"
#include "platform/engine/EngineLocal.h"

namespace Platform {
namespace {

struct InstalledStore {
    std::unique_ptr<CredentialStore> store;
};

}  // namespace

CredentialStore& CredentialStore::Current() {
    auto& slot = EngineLocal<InstalledStore>();
    if (!slot.store)
        slot.store = std::make_unique<SecretServiceStore>();
    return *slot.store;
}

void CredentialStore::Install(std::unique_ptr<CredentialStore> store) {
    // Destroys the previous store, so references taken earlier from Current() must not be used
    // afterwards.
    EngineLocal<InstalledStore>().store = std::move(store);
}

}  // namespace Platform
