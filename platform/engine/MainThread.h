#pragma once
// The queue of callbacks posted to the main thread from other threads (network, service results).
// The frame loop runs them at step 2 of every frame, in posting order. Each engine has its own queue, so
// a test's fresh engine starts with nothing pending.
//
// Code on another thread never asks for the current engine: it takes the queue on the main thread
// (MainThread::SharedQueue) and posts to that; the shared pointer keeps the queue alive for a late post
// after its engine is gone, where it is dropped unrun.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

class MainThreadQueue {
public:
    // Thread-safe.
    void Post(std::function<void()> callback);
    // Runs every callback posted before this call; callbacks posted while it runs wait for the next call.
    // An exception escaping a callback is logged at error level and the rest still run.
    std::size_t RunPending();
    std::size_t PendingCount() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

struct MainThread {
    // The current engine's queue, which its frame loop drains. Main thread only.
    static MainThreadQueue& Queue();
    // The same queue, to hand to a thread that posts later. Main thread only.
    static std::shared_ptr<MainThreadQueue> SharedQueue();
    // Posts to the current engine's queue. Main thread only; other threads post to a SharedQueue.
    static void Post(std::function<void()> callback) { Queue().Post(std::move(callback)); }
    // Raised by the frame loop at step 2, right after the posted callbacks have run: services that are
    // driven from the frame loop (HTTP transfers) subscribe here to make progress and deliver results.
    static Event<>& OnPoll();
};

}  // namespace Platform
