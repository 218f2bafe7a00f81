#pragma once
// HTTP requests driven by the frame loop, with no thread of our own.
//
// Send() hands the request to the transfer engine and returns at once. Every frame, at step 2, the client
// advances its transfers without waiting (MainThread::OnPoll) and completes the finished ones there: the
// operation's result is filled in and then the completion callback runs, on the main thread. A result is
// never delivered from inside Send(), not even for a request that fails before it is sent. While a
// download to a file is under way and bytes keep arriving, the poll goes round again (waiting at most a
// millisecond for more) until NetSettings::HttpDownloadPollBudget is spent, so a request a completion
// callback sends may be answered in the same frame.
//
// Downloads (HttpRequest::Download) write the body to a file aside, hash it as it comes and rename it
// into place only once its size and hash check out; their bytes so far and expected total are readable
// on the operation every frame.
//
// Several requests may run at once; results arrive in the order the transfers finish. Destroying the
// client aborts every transfer: no callback runs afterwards, and the operations that callers still hold
// read as done and Aborted, so nothing waits on them forever. A callback may send new requests, cancel
// others, or destroy the client.
//
// Deadlines: see HttpRequest::Timeout and NetSettings (connect and stall time-outs, read by Send). A
// request past one fails with ConnectionError, as when the server cannot be reached.
//
// The client logs nothing but a completion callback that throws: headers carry session tickets, and
// callers log failures in their own words.
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/net/HttpOperation.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResult.h"

namespace Platform::Net {

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request. `done`, when given, runs once with the result, unless the operation is cancelled
    // or the client destroyed first.
    HttpOperationPtr Send(HttpRequest request, Callback done = {});
    HttpOperationPtr Get(std::string url, Callback done = {});

    // Cancels every transfer under way (see HttpOperation::Cancel).
    void CancelAll();
    std::size_t ActiveCount() const;

    // Advances the transfers and completes finished ones. The frame loop calls this through
    // MainThread::OnPoll; call it directly only where no frame loop runs.
    void Poll();

private:
    std::shared_ptr<HttpTransfers> transfers_;
};

}  // namespace Platform::Net
