/*
 * Changes the map at the call itself but posts the answers through MainThread, so a callback does
 * not run inside the call that asked.
 */
#include "platform/credentials/MemoryCredentialStore.h"

#include <utility>

#include "platform/engine/MainThread.h"

namespace Platform {

MemoryCredentialStore::~MemoryCredentialStore() {
    *alive_ = false;
}

template <class Callback, class Value>
void MemoryCredentialStore::Answer(Callback done, Value value) {
    if (!done)
        return;
    // The task holds just a weak reference to the flag, so an answer that comes up after the
    // destructor has run is dropped.
    MainThread::Post([alive = std::weak_ptr<bool>(alive_), done = std::move(done), value = std::move(value)] {
        const auto a = alive.lock();
        if (a && *a)
            done(value);
    });
}

void MemoryCredentialStore::IsAvailable(Done done) {
    Answer(std::move(done), available_);
}

void MemoryCredentialStore::Get(const std::string& key, Found done) {
    // The lookup is done now, so a Delete made right after this call does not change the answer.
    Answer(std::move(done), Get(key));
}

std::optional<std::string> MemoryCredentialStore::Get(const std::string& key) const {
    if (!available_)
        return std::nullopt;
    const auto it = secrets_.find(key);
    if (it == secrets_.end())
        return std::nullopt;
    return it->second;
}

void MemoryCredentialStore::Set(const std::string& key, const std::string& secret, Done done) {
    if (available_)
        secrets_[key] = secret;
    Answer(std::move(done), available_);
}

void MemoryCredentialStore::Delete(const std::string& key, Done done) {
    if (available_)
        secrets_.erase(key);
    // Erasing a key that was not kept still answers true.
    Answer(std::move(done), available_);
}

}  // namespace Platform
