#pragma once
// An operation that completes over later frames (scene load or unload; other layers reuse it for their
// own loads). Progress runs from 0 to 1 and is 1 once done. A routine can co_await a
// std::shared_ptr<AsyncOperation> directly.
#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace Platform {

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    bool HasFailed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Raised once, on the main thread, when the operation completes (also when it failed). A subscriber
    // added after completion is not called: check IsDone first.
    Event<AsyncOperation&>& Completed() { return completed_; }

    // For producers. Progress is clamped to 0..1 and never moves backwards; NaN is ignored.
    void SetProgress(float progress);
    // Marks the operation done (progress 1) and raises Completed once; later calls do nothing.
    void Finish();
    void Fail(std::string error);

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::string error_;
    Event<AsyncOperation&> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Platform
