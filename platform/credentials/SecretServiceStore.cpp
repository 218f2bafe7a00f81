#include "platform/credentials/SecretServiceStore.h"

#include <sys/stat.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <libsecret/secret.h>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

const SecretSchema& Schema() {
    // Built once and kept static, so each call hands libsecret the same schema and secrets are
    // found under the attributes they were stored with.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = SecretServiceStore::SchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // A null name marks the end of the attribute list.
        s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return schema;
}

// Takes the error's message and frees it.
std::string Consume(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return Log::OneLine(std::move(message));
}

enum class Op { Check, Get, Set, Delete };

// How a job ended. A non-empty Failure says why the service cannot be used; otherwise it answered.
struct Outcome {
    bool Ok = false;
    std::optional<std::string> Value;
    std::string Failure;
};

using Answer = std::function<void(bool, std::optional<std::string>)>;

}  // namespace

struct SecretServiceStore::Job {
    std::uint64_t Id = 0;
    Op Kind = Op::Check;
    std::string Key;
    std::string Secret;
};

// Main thread only: the calls waiting for their answer, and whether the service is usable at all.
struct SecretServiceStore::Requests {
    struct Waiting {
        Clock::time_point Deadline;
        Answer Call;
    };

    std::chrono::milliseconds Timeout{0};
    std::map<std::uint64_t, Waiting> Pending;
    std::uint64_t NextId = 1;
    bool BusChecked = false;
    bool Unavailable = false;
    bool Warned = false;
    Subscription Watch;  // the deadline check, while anything waits
    std::weak_ptr<Shared> Worker;

    void GiveUp(const std::string& why);
    void Deliver(std::uint64_t id, Outcome outcome);
    void CheckDeadlines();
};

// Shared by the main thread and the worker thread.
struct SecretServiceStore::Shared {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<Job> Jobs;             // guarded by Mutex
    GCancellable* Running = nullptr;  // guarded by Mutex: the job in progress's
    bool Stopping = false;            // guarded by Mutex
    bool Exited = false;              // guarded by Mutex
    // Set on the main thread before the worker starts, read only afterwards.
    std::shared_ptr<MainThreadQueue> Queue;
    std::weak_ptr<Requests> Owner;

    // Drops what has not started and cancels what has.
    void CancelAll() {
        std::lock_guard lock(Mutex);
        Jobs.clear();
        if (Running)
            g_cancellable_cancel(Running);
    }
};

namespace {

// One call to the service, on the worker thread. The first one opens a session, which is what finds a
// bus without the service: a plain proxy is made without asking anybody.
Outcome Run(Op kind, const std::string& key, const std::string& secret, GCancellable* cancel,
            bool& sessionOpen) {
    Outcome out;
    GError* error = nullptr;
    if (!sessionOpen) {
        SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancel, &error);
        if (!service) {
            out.Failure = Consume(error);
            return out;
        }
        g_object_unref(service);
        sessionOpen = true;
    }
    switch (kind) {
        case Op::Check:
            out.Ok = true;
            break;
        case Op::Get: {
            gchar* found =
                secret_password_lookup_sync(&Schema(), cancel, &error, "key", key.c_str(), nullptr);
            if (error)
                break;
            out.Ok = true;
            if (found) {
                out.Value = std::string(found);
                secret_password_free(found);
            }
            break;
        }
        case Op::Set: {
            const std::string label = std::string("Harrowlane: ") + key;
            out.Ok = secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                secret.c_str(), cancel, &error, "key", key.c_str(), nullptr);
            break;
        }
        case Op::Delete:
            secret_password_clear_sync(&Schema(), cancel, &error, "key", key.c_str(), nullptr);
            out.Ok = !error;
            break;
    }
    if (error) {
        out.Ok = false;
        out.Failure = Consume(error);
    }
    return out;
}

void Work(const std::shared_ptr<SecretServiceStore::Shared>& shared);

}  // namespace

void SecretServiceStore::Requests::GiveUp(const std::string& why) {
    Unavailable = true;
    if (!Warned) {
        Warned = true;
        Log::Warning("No secret service ({}): secrets such as the login password are not kept", why);
    }
    if (auto worker = Worker.lock())
        worker->CancelAll();
    Watch.Reset();
    // Answered in call order; an answer may call the store again, which now answers at once.
    std::map<std::uint64_t, Waiting> failed = std::exchange(Pending, {});
    for (auto& [id, waiting] : failed)
        waiting.Call(false, std::nullopt);
}

void SecretServiceStore::Requests::Deliver(std::uint64_t id, Outcome outcome) {
    const auto it = Pending.find(id);
    if (it == Pending.end())
        return;  // already answered: past its deadline, or the store gave up
    Answer call = std::move(it->second.Call);
    Pending.erase(it);
    if (Pending.empty())
        Watch.Reset();
    if (!outcome.Failure.empty()) {
        call(false, std::nullopt);
        GiveUp(outcome.Failure);
        return;
    }
    call(outcome.Ok, std::move(outcome.Value));
}

void SecretServiceStore::Requests::CheckDeadlines() {
    const auto now = Clock::now();
    for (const auto& [id, waiting] : Pending) {
        if (now >= waiting.Deadline) {
            GiveUp("no answer from the session bus within " + std::to_string(Timeout.count()) + " ms");
            return;
        }
    }
}

namespace {

void Work(const std::shared_ptr<SecretServiceStore::Shared>& shared) {
    bool sessionOpen = false;
    for (;;) {
        SecretServiceStore::Job job;
        GCancellable* cancel = nullptr;
        {
            std::unique_lock lock(shared->Mutex);
            shared->Changed.wait(lock, [&] { return shared->Stopping || !shared->Jobs.empty(); });
            if (shared->Stopping)
                break;
            job = std::move(shared->Jobs.front());
            shared->Jobs.pop_front();
            cancel = g_cancellable_new();
            shared->Running = cancel;
        }
        Outcome outcome = Run(job.Kind, job.Key, job.Secret, cancel, sessionOpen);
        {
            std::lock_guard lock(shared->Mutex);
            shared->Running = nullptr;
        }
        g_object_unref(cancel);
        shared->Queue->Post([owner = shared->Owner, id = job.Id, outcome = std::move(outcome)]() mutable {
            if (auto requests = owner.lock())
                requests->Deliver(id, std::move(outcome));
        });
    }
    {
        std::lock_guard lock(shared->Mutex);
        shared->Exited = true;
    }
    shared->Changed.notify_all();
}

}  // namespace

SecretServiceStore::SecretServiceStore(std::chrono::milliseconds timeout)
    : shared_(std::make_shared<Shared>()), requests_(std::make_shared<Requests>()) {
    requests_->Timeout = timeout;
    requests_->Worker = shared_;
    shared_->Queue = MainThread::SharedQueue();
    shared_->Owner = requests_;
}

// Never waits long for the worker: one stuck in a call that does not heed its cancellation is left to
// finish (or not) on its own; it holds nothing of ours but the shared state.
SecretServiceStore::~SecretServiceStore() {
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->Stopping = true;
    }
    shared_->CancelAll();
    shared_->Changed.notify_all();
    requests_->Watch.Reset();
    if (!worker_.joinable())
        return;
    std::unique_lock lock(shared_->Mutex);
    const bool exited =
        shared_->Changed.wait_for(lock, std::chrono::seconds(1), [this] { return shared_->Exited; });
    lock.unlock();
    if (exited)
        worker_.join();
    else
        worker_.detach();
}

bool SecretServiceStore::HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An address that is set but empty counts as none, and the socket is tried next.
    if (address && *address)
        return true;
    // GLib also finds the bus at $XDG_RUNTIME_DIR/bus; anything else would mean launching one.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void SecretServiceStore::Submit(Job job, Answer answer) {
    Requests& requests = *requests_;
    if (!requests.BusChecked) {
        requests.BusChecked = true;
        if (!HasSessionBus())
            requests.GiveUp("no session bus");
    }
    if (requests.Unavailable) {
        MainThread::Post([owner = std::weak_ptr<Requests>(requests_), answer = std::move(answer)] {
            if (owner.lock())
                answer(false, std::nullopt);
        });
        return;
    }
    job.Id = requests.NextId++;
    requests.Pending[job.Id] = {Clock::now() + requests.Timeout, std::move(answer)};
    if (!requests.Watch.Active()) {
        requests.Watch = MainThread::OnPoll().Subscribe([owner = std::weak_ptr<Requests>(requests_)] {
            if (auto r = owner.lock())
                r->CheckDeadlines();
        });
    }
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->Jobs.push_back(std::move(job));
    }
    shared_->Changed.notify_all();
    if (!worker_.joinable())
        worker_ = std::thread([shared = shared_] { Work(shared); });
}

void SecretServiceStore::IsAvailable(Done done) {
    Submit(Job{0, Op::Check, {}, {}}, [done = std::move(done)](bool ok, std::optional<std::string>) {
        if (done)
            done(ok);
    });
}

void SecretServiceStore::Get(const std::string& key, Found done) {
    Submit(Job{0, Op::Get, key, {}}, [done = std::move(done)](bool, std::optional<std::string> value) {
        if (done)
            done(std::move(value));
    });
}

void SecretServiceStore::Set(const std::string& key, const std::string& secret, Done done) {
    Submit(Job{0, Op::Set, key, secret}, [done = std::move(done)](bool ok, std::optional<std::string>) {
        if (done)
            done(ok);
    });
}

void SecretServiceStore::Delete(const std::string& key, Done done) {
    Submit(Job{0, Op::Delete, key, {}}, [done = std::move(done)](bool ok, std::optional<std::string>) {
        if (done)
            done(ok);
    });
}

}  // namespace Platform
