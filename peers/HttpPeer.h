#pragma once
// An HTTP/1.1 server on 127.0.0.1 for integration tests, on an ephemeral (or a fixed) port and a thread of
// its own.
//
// A test registers routes: a method and a path (the target up to '?') with a fixed answer, or with a
// handler that computes the answer on the peer's thread. An answer can be delayed, never given (the
// connection stays open and silent until the peer is destroyed), or replaced by closing the connection.
// Requests without a route get the fallback's answer, else 404 with the body "no route". Every request is
// recorded (method, target, headers in the order received, body byte for byte) and read back through
// thread-safe accessors; the record is bounded and may be asked to keep no secrets (HttpService.h).
// Connections are kept alive between requests as the client asks; a connection that sends no complete
// request within the idle timeout is closed.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peers/Journal.h"

namespace TestPeers {

struct HttpPeerRequest {
    std::string Method;                                        // "GET", "POST", ...
    std::string Target;                                        // as sent: path and query
    std::string Path;                                          // the target up to '?'
    std::vector<std::pair<std::string, std::string>> Headers;  // names as sent
    std::string Body;                                          // raw bytes

    // The first header of that name (any case).
    std::optional<std::string> Header(std::string_view name) const;
    std::size_t HeaderCount(std::string_view name) const;
};

// What a request costs in a journal (Journal.h).
std::size_t JournalBytes(const HttpPeerRequest& request);

struct HttpPeerResponse {
    int Status = 200;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    std::chrono::milliseconds Delay{0};  // before the answer is written
    bool NeverAnswer = false;            // keep the connection open and say nothing
    bool CloseWithoutAnswer = false;     // close the connection instead of answering

    static HttpPeerResponse Text(int status, std::string body, std::string contentType = "text/plain");
    static HttpPeerResponse Json(int status, std::string body);
};

class HttpPeer {
public:
    // Runs on the peer's thread; must not block for long.
    using Handler = std::function<HttpPeerResponse(const HttpPeerRequest&)>;

    // Port 0: one the system picks. Throws boost::system::system_error when a fixed port is taken.
    explicit HttpPeer(std::uint16_t port = 0);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    std::uint16_t Port() const;
    std::string BaseUrl() const;                     // "http://127.0.0.1:<port>"
    std::string Url(std::string_view target) const;  // BaseUrl() + target

    // A later route for the same method and path replaces the earlier one. An empty method matches any.
    void Route(std::string method, std::string path, HttpPeerResponse response);
    void Route(std::string method, std::string path, Handler handler);
    void ClearRoutes();
    // Answers requests that no route matches (instead of 404 "no route").
    void SetFallback(Handler handler);

    // The record's limits, secrets and the connections' limits (HttpService.h).
    void SetJournalLimits(JournalLimits limits);
    void SetRedactSecrets(bool redact);
    void SetIdleTimeout(std::chrono::milliseconds timeout);
    void SetBodyLimit(std::uint64_t bytes);

    std::vector<HttpPeerRequest> Requests() const;  // the kept ones, oldest first
    std::size_t RequestCount() const;               // every one since ClearRequests
    std::optional<HttpPeerRequest> LastRequest() const;
    void ClearRequests();
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    std::size_t ConnectionCount() const;  // accepted so far

    // Stops accepting: later connection attempts are refused by the operating system.
    void StopListening();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 where nothing listens (bound once, then released), for refused connections.
std::uint16_t ClosedLoopbackPort();

}  // namespace TestPeers
