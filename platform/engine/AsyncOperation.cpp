#include "platform/engine/AsyncOperation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/Guarded.h"

namespace Platform {

void AsyncOperation::SetProgress(float progress) {
    if (done_ || std::isnan(progress))
        return;
    progress_ = std::max(progress_, std::clamp(progress, 0.0f, 1.0f));
}

void AsyncOperation::Finish() {
    if (done_)
        return;
    done_ = true;
    progress_ = 1.0f;
    // A failing subscriber must not take the frame (or the other subscribers' turn) with it.
    Guarded("operation completion handler failed", [&] { completed_.Raise(*this); });
}

void AsyncOperation::Fail(std::string error) {
    if (done_)
        return;
    error_ = error.empty() ? std::string("operation failed") : std::move(error);
    Finish();
}

}  // namespace Platform
