#include "platform/engine/AsyncOperation.h"

#include <algorithm>
#include <cmath>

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
    completed_.Raise(*this);
}

void AsyncOperation::Fail(std::string error) {
    if (done_)
        return;
    error_ = error.empty() ? std::string("operation failed") : std::move(error);
    Finish();
}

}  // namespace Platform
