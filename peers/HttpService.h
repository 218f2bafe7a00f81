#pragma once
// Plain HTTP for the loopback peers: the routes a test sets up, the record of every request, and the
// serving of HTTP/1.1 connections from them. HttpPeer serves all its connections with it; GameServerPeer
// serves with it the plain requests that arrive beside its WebSocket upgrades.
//
// Routes and records are guarded, for the test's thread. Serve, and everything it starts, runs on the
// peer's I/O thread (LoopbackListener); the owner stops that thread before this goes.
//
// A request is answered by the latest route for its method and path (the target up to '?'; a route with
// an empty method matches any), else by the fallback, else with 404 and the body "no route". The answer
// may be delayed, never given (the connection stays open and silent until this goes), or replaced by
// closing the connection. Connections are kept alive between requests as the client asks.
//
// Limits, for a peer that runs for hours (the sandbox): a connection that does not complete a request
// within the idle timeout (30 s unless set; from the end of the last answer, or from the accept) is
// closed, so idle clients cannot hold the peer's descriptors; a body past the body limit ends its
// connection; the journal keeps its newest entries within its limits (Journal.h), and with secrets
// redacted it keeps no password, ticket, code or device identifier (Redact.h). Handlers always see
// the request as it came.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"
#include "peers/Journal.h"

namespace TestPeers {

class HttpService {
public:
    using Handler = HttpPeer::Handler;
    // Takes over a connection whose request asks for a WebSocket upgrade: the socket and that request.
    using UpgradeHandler = std::function<void(boost::asio::ip::tcp::socket,
                                              boost::beast::http::request<boost::beast::http::string_body>)>;

    HttpService();
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // A later route for the same method and path replaces the earlier one.
    void Route(std::string method, std::string path, Handler handler);
    void Route(std::string method, std::string path, HttpPeerResponse response);
    void ClearRoutes();
    void SetFallback(Handler handler);

    void SetJournalLimits(JournalLimits limits);
    void SetRedactSecrets(bool redact);
    void SetIdleTimeout(std::chrono::milliseconds timeout);
    void SetBodyLimit(std::uint64_t bytes);

    // The journal's kept requests, oldest first.
    std::vector<HttpPeerRequest> Requests() const;
    // Every request recorded since the last ClearRequests, kept or not.
    std::size_t RequestCount() const;
    std::optional<HttpPeerRequest> LastRequest() const;
    void ClearRequests();
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Serves the requests that come on the socket until the connection ends. With onUpgrade, a request
    // that asks for a WebSocket upgrade is neither recorded nor answered: onUpgrade takes the connection
    // over. Peer's thread.
    void Serve(boost::asio::ip::tcp::socket socket, UpgradeHandler onUpgrade = {});

private:
    class Connection;

    // The answer for a request, which it records first.
    HttpPeerResponse Answer(const HttpPeerRequest& request);

    struct RouteEntry {
        std::string Method;
        std::string Path;
        Handler Answer;
    };

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RouteEntry> routes_;     // guarded by mutex_
    Handler fallback_;                   // guarded by mutex_
    Journal<HttpPeerRequest> requests_;  // guarded by mutex_
    bool redact_ = false;                // guarded by mutex_
    std::atomic<std::int64_t> idleMs_{30'000};
    std::atomic<std::uint64_t> bodyLimit_{std::uint64_t{256} * 1024 * 1024};
    // Connections answered with NeverAnswer, kept open until this goes. Peer's thread.
    std::vector<std::shared_ptr<Connection>> silent_;
};

}  // namespace TestPeers
