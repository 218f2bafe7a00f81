/*
 * Other threads' callbacks collect under a mutex, and the main thread takes the whole batch and
 * runs it; the MainThread functions find the queue through the current engine.
 */
#include "platform/engine/MainThread.h"

#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Guarded.h"

namespace Platform {

void MainThreadQueue::Post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(callback));
}

std::size_t MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping under the lock and running after its release lets a callback call Post without
        // deadlocking on mutex_.
        batch.swap(pending_);
    }
    for (auto& cb : batch)
        Guarded("main-thread callback failed", cb);
    // Callbacks that threw are counted too.
    return batch.size();
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

Event<>& MainThread::OnPoll() {
    return Engine::Current().Poll();
}

MainThreadQueue& MainThread::Queue() {
    return *Engine::Current().MainQueue();
}

std::shared_ptr<MainThreadQueue> MainThread::SharedQueue() {
    return Engine::Current().MainQueue();
}

}  // namespace Platform
