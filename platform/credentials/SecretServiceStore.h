#pragma once
// The credential store over the desktop's secret service (libsecret): each key is one item of the
// client's own schema, so other applications' items are never read or replaced.
//
// The secret service is reached over the D-Bus session bus, which may be slow or wedged: the calls run
// on a worker thread of the store's own, one after another in the order they were made, and their
// answers come back through the main-thread queue. A call not answered within the store's deadline
// (counted from the call, so the wait behind earlier calls counts too) is answered as failed at once,
// the call in progress is cancelled, and the store is unavailable for the rest of the run: the main
// thread never waits for the bus, and neither does the end of the program (a worker that does not come
// back from a cancelled call is left behind).
//
// Without a session bus address the store is unavailable from the start and libsecret is never called,
// because asking for a bus that does not exist can start a bus launcher and wait for it. Before the
// first secret the store opens a session with the service, so a bus on which no secret service runs
// (nor can be started) makes the store unavailable there and then, not at the first Set. The first call
// that fails for want of a service makes the store unavailable for the rest of the run. Either way one
// warning is logged, once, and every call after it is answered as failed.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/credentials/CredentialStore.h"

namespace Platform {

class SecretServiceStore : public CredentialStore {
public:
    // The schema name the items are kept under.
    static constexpr const char* SchemaName = "org.harrowlane.Client";
    // Long enough for a keyring started on demand; a bus that is up answers in milliseconds.
    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    explicit SecretServiceStore(std::chrono::milliseconds timeout = DefaultTimeout);
    ~SecretServiceStore() override;
    SecretServiceStore(const SecretServiceStore&) = delete;
    SecretServiceStore& operator=(const SecretServiceStore&) = delete;

    void IsAvailable(Done done) override;
    void Get(const std::string& key, Found done) override;
    void Set(const std::string& key, const std::string& secret, Done done = {}) override;
    void Delete(const std::string& key, Done done = {}) override;

    // Whether a session bus address is known (the environment names one, or the user's runtime folder
    // holds the bus socket).
    static bool HasSessionBus();

    // The worker's share, the main thread's waiting calls, and one call (in the source file).
    struct Shared;
    struct Requests;
    struct Job;

private:
    void Submit(Job job, std::function<void(bool, std::optional<std::string>)> answer);

    std::shared_ptr<Shared> shared_;      // with the worker thread
    std::shared_ptr<Requests> requests_;  // main thread: what waits for an answer
    std::thread worker_;
};

}  // namespace Platform
