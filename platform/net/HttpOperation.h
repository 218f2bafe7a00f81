#pragma once
// One request in flight, as handed back by HttpClient::Send. Shared between the caller and the client:
// the caller may keep it, poll IsDone() once a frame, read the result, or cancel it. A routine can
// co_await a std::shared_ptr<HttpOperation> directly (it resumes on the first frame after IsDone()).
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

namespace Platform::Net {

class HttpTransfers;

class HttpOperation {
public:
    HttpOperation(HttpMethod method, std::string url) : method_(method), url_(std::move(url)) {}
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

    bool IsDone() const { return result_.IsDone(); }
    // Kind InProgress until done; complete and unchanging afterwards.
    const HttpResult& Result() const { return result_; }
    HttpMethod Method() const { return method_; }
    const std::string& Url() const { return url_; }
    // Body bytes received so far, and the total expected: the download's ExpectedBytes, else the
    // announced Content-Length, else 0 (not known). Readable every frame; they move during step 2.
    std::int64_t BytesReceived() const { return received_; }
    std::int64_t BytesExpected() const { return expected_; }

    // Stops the transfer. The completion callback, if it has not run yet, never runs; the operation is
    // done at once with OtherError, Aborted set and the text "Request aborted". Does nothing once done.
    void Cancel();

private:
    friend class HttpTransfers;
    HttpMethod method_;
    std::string url_;
    HttpResult result_;
    std::uint64_t id_ = 0;
    std::int64_t received_ = 0;
    std::int64_t expected_ = 0;
    std::weak_ptr<HttpTransfers> owner_;
};

using HttpOperationPtr = std::shared_ptr<HttpOperation>;

}  // namespace Platform::Net
