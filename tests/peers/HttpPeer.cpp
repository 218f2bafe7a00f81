/*
 * Runs a small HTTP server on a loopback port for tests, which records every request it reads and
 * answers from routes the test has set. One background thread does all the socket work, and each
 * connection goes round ReadRequest, OnRequest and Write until an error or a request without
 * keep-alive closes it. The public methods forward to Impl from the test's thread; routes,
 * recorded requests and the connection count are shared under mutex_. Handlers run on the
 * background thread, so one that blocks holds up every connection.
 */
#include "tests/peers/HttpPeer.h"
#include "tests/peers/Loopback.h"

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace TestPeers {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Header names compare without regard to case. The sizes are compared first because std::equal
// reads as many characters of b as a has, and the casts are needed because tolower is undefined
// for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Returns the first match only; HeaderCount tells whether a name was sent more than once. A header
// that is present but empty gives an empty string, not nullopt.
std::optional<std::string> HttpPeerRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : Headers) {
        if (SameName(n, name))
            return v;
    }
    return std::nullopt;
}

std::size_t HttpPeerRequest::HeaderCount(std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(Headers.begin(), Headers.end(),
                                                  [&](const auto& h) { return SameName(h.first, name); }));
}

HttpPeerResponse HttpPeerResponse::Text(int status, std::string body, std::string contentType) {
    HttpPeerResponse r;
    r.Status = status;
    r.Body = std::move(body);
    r.Headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

HttpPeerResponse HttpPeerResponse::Json(int status, std::string body) {
    return Text(status, std::move(body), "application/json");
}

class HttpPeer::Impl {
public:
    Impl() {
        // The port is set before the thread starts and never changes, so Port() needs no lock.
        port_ = ListenOnLoopback(acceptor_);
        // An accept must be pending before run() is called, as run() returns at once when there is
        // no work.
        Accept();
        thread_ = std::thread([this] { ioc_.run(); });
    }

    ~Impl() {
        ioc_.stop();
        // stop() does not interrupt a handler that is already running, so this waits for it. Only
        // after the join may silent_ be touched from here.
        thread_.join();
        silent_.clear();
    }

    std::uint16_t Port() const { return port_; }

    struct RouteEntry {
        std::string Method;
        std::string Path;
        Handler Answer;
    };

    void AddRoute(std::string method, std::string path, Handler handler) {
        std::lock_guard lock(mutex_);
        // Setting the same method and path again replaces the earlier route. This has to come
        // before the strings are moved from in the next line.
        std::erase_if(routes_, [&](const RouteEntry& r) { return r.Method == method && r.Path == path; });
        routes_.push_back({std::move(method), std::move(path), std::move(handler)});
    }

    void ClearRoutes() {
        std::lock_guard lock(mutex_);
        routes_.clear();
    }

    void SetFallback(Handler handler) {
        std::lock_guard lock(mutex_);
        fallback_ = std::move(handler);
    }

    // Runs f under the lock and returns its result by value, so callers get a copy taken before
    // the lock is released. The mutex is not recursive: f must not call anything that locks it.
    template <class F>
    auto Read(F f) const {
        std::lock_guard lock(mutex_);
        return f();
    }

    template <class F>
    bool WaitFor(F condition, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        // The condition is evaluated with the mutex held. Only OnRequest notifies, so a condition
        // on anything but the requests would not be woken when it becomes true.
        return changed_.wait_for(lock, timeout, condition);
    }

    void StopListening() {
        // The acceptor belongs to the peer's thread, so closing is posted there and may happen
        // just after this call returns. Connections already accepted go on being served.
        asio::post(ioc_, [this] {
            beast::error_code ignored;
            acceptor_.close(ignored);
        });
    }

    // Guarded by mutex_.
    std::vector<HttpPeerRequest> requests_;
    // Counts connections, not requests: one kept-alive connection can carry several.
    std::size_t accepted_ = 0;

private:
    // The pending operation's handler holds the shared pointer, which keeps the socket, buffer and
    // response alive until it completes. The buffer stays across requests because a read may
    // already take in bytes of the next one.
    struct Connection {
        explicit Connection(tcp::socket s) : socket(std::move(s)), timer(socket.get_executor()) {}
        tcp::socket socket;
        asio::steady_timer timer;
        beast::flat_buffer buffer;
        std::optional<http::request_parser<http::string_body>> parser;
        http::response<http::string_body> response;
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    // All below on the peer's thread.

    void Accept() {
        acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec)
                return;  // closed by StopListening or at shutdown
            {
                std::lock_guard lock(mutex_);
                ++accepted_;
            }
            auto c = std::make_shared<Connection>(std::move(socket));
            ReadRequest(c);
            Accept();
        });
    }

    void ReadRequest(const ConnectionPtr& c) {
        // A parser reads a single message, so each request on the connection gets a new one.
        c->parser.emplace();
        // Raises Beast's default limit of 1 MB for request bodies to 256 MiB (268435456 bytes). A
        // larger body fails the read, and the connection closes with nothing recorded.
        c->parser->body_limit(std::uint64_t{256} * 1024 * 1024);
        http::async_read(c->socket, c->buffer, *c->parser,
                         [this, c](beast::error_code ec, std::size_t) { OnRequest(c, ec); });
    }

    void OnRequest(const ConnectionPtr& c, beast::error_code ec) {
        // A client that closes its kept-alive connection also ends up here, as an end-of-stream
        // error.
        if (ec)
            return Close(c);
        const auto& req = c->parser->get();
        HttpPeerRequest record;
        record.Method = std::string(req.method_string());
        record.Target = std::string(req.target());
        // Routes match without the query: "/a?x=1" gives "/a". Without a '?' find returns npos and
        // the whole target is kept.
        record.Path = record.Target.substr(0, record.Target.find('?'));
        for (const auto& field : req) {
            record.Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        record.Body = req.body();
        const bool keepAlive = req.keep_alive();

        // The handler is copied under the lock but called outside it, so it may itself use the
        // peer, and clearing the routes meanwhile cannot destroy it.
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(record);
            // The newest route wins, which matters when an empty method, matching any, shares a
            // path with a specific one: "" and then "GET" sends GET to the second and POST to the
            // first, while the reverse order sends both to "".
            for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
                if ((it->Method.empty() || it->Method == record.Method) && it->Path == record.Path) {
                    handler = it->Answer;
                    break;
                }
            }
            if (!handler)
                handler = fallback_;
        }
        // Waiters wake before the answer is made, so WaitForRequests can return while the client
        // is still waiting for its response.
        changed_.notify_all();

        HttpPeerResponse answer = handler ? handler(record) : HttpPeerResponse::Text(404, "no route");
        if (answer.NeverAnswer) {
            silent_.push_back(c);  // keeps the socket open until the peer goes
            return;
        }
        if (answer.CloseWithoutAnswer)
            return Close(c);

        auto& res = c->response;
        // The response object is reused on a kept-alive connection, and insert adds rather than
        // replaces, so old headers would otherwise go out again.
        res = {};
        res.version(11);
        res.result(static_cast<unsigned>(answer.Status));
        for (const auto& [name, value] : answer.Headers)
            res.insert(name, value);
        res.body() = std::move(answer.Body);
        res.keep_alive(keepAlive);
        // Derives Content-Length from the body, so the body must be set by now.
        res.prepare_payload();

        // A timer rather than a sleep, so other connections are served during the delay.
        if (answer.Delay.count() > 0) {
            c->timer.expires_after(answer.Delay);
            c->timer.async_wait([this, c](beast::error_code e) {
                if (e)
                    return Close(c);
                Write(c);
            });
            return;
        }
        Write(c);
    }

    void Write(const ConnectionPtr& c) {
        http::async_write(c->socket, c->response, [this, c](beast::error_code ec, std::size_t) {
            if (ec || !c->response.keep_alive())
                return Close(c);
            ReadRequest(c);
        });
    }

    static void Close(const ConnectionPtr& c) {
        beast::error_code ignored;
        c->socket.shutdown(tcp::socket::shutdown_both, ignored);
        c->socket.close(ignored);
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RouteEntry> routes_;  // guarded by mutex_
    Handler fallback_;                // guarded by mutex_

    // Declared before the acceptor and the silent connections, so that it is destroyed after them;
    // their sockets and timers need it.
    asio::io_context ioc_{1};
    tcp::acceptor acceptor_{ioc_};
    std::uint16_t port_ = 0;
    std::vector<ConnectionPtr> silent_;  // peer's thread, then the destructor
    std::thread thread_;
};

HttpPeer::HttpPeer() : impl_(std::make_unique<Impl>()) {}
HttpPeer::~HttpPeer() = default;

std::uint16_t HttpPeer::Port() const {
    return impl_->Port();
}
std::string HttpPeer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}
// The target is appended as it is, so it must bring its own leading slash.
std::string HttpPeer::Url(std::string_view target) const {
    return BaseUrl() + std::string(target);
}

void HttpPeer::Route(std::string method, std::string path, HttpPeerResponse response) {
    impl_->AddRoute(std::move(method), std::move(path),
                    [response = std::move(response)](const HttpPeerRequest&) { return response; });
}

void HttpPeer::Route(std::string method, std::string path, Handler handler) {
    impl_->AddRoute(std::move(method), std::move(path), std::move(handler));
}

void HttpPeer::ClearRoutes() {
    impl_->ClearRoutes();
}

void HttpPeer::SetFallback(Handler handler) {
    impl_->SetFallback(std::move(handler));
}

std::vector<HttpPeerRequest> HttpPeer::Requests() const {
    return impl_->Read([this] { return impl_->requests_; });
}

std::size_t HttpPeer::RequestCount() const {
    return impl_->Read([this] { return impl_->requests_.size(); });
}

std::optional<HttpPeerRequest> HttpPeer::LastRequest() const {
    return impl_->Read([this]() -> std::optional<HttpPeerRequest> {
        if (impl_->requests_.empty())
            return std::nullopt;
        return impl_->requests_.back();
    });
}

// WaitForRequests counts from zero again after this; the connection count is not reset.
void HttpPeer::ClearRequests() {
    impl_->Read([this] {
        impl_->requests_.clear();
        return 0;
    });
}

bool HttpPeer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    return impl_->WaitFor([&] { return impl_->requests_.size() >= count; }, timeout);
}

std::size_t HttpPeer::ConnectionCount() const {
    return impl_->Read([this] { return impl_->accepted_; });
}

void HttpPeer::StopListening() {
    impl_->StopListening();
}

// Port 0 lets the system choose a free port. Nothing listens on it once this returns, so
// connecting to it should be refused, but it is not reserved either.
std::uint16_t ClosedLoopbackPort() {
    asio::io_context ioc;
    tcp::acceptor acceptor(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();  // closed again when the acceptor goes
}

}  // namespace TestPeers
