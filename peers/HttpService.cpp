#include "peers/HttpService.h"

#include "peers/Redact.h"

#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <utility>

namespace TestPeers {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// What the journal keeps of a request when it keeps no secrets.
HttpPeerRequest Redacted(HttpPeerRequest request) {
    for (auto& [name, value] : request.Headers)
        if (IsSecretHeader(name))
            value = kRedacted;
    request.Body = RedactJson(request.Body);
    return request;
}

}  // namespace

// One connection's read-answer loop, on the peer's thread. The handlers it hands to the socket hold it.
class HttpService::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(HttpService& service, tcp::socket socket, UpgradeHandler onUpgrade)
        : service_(service),
          socket_(std::move(socket)),
          timer_(socket_.get_executor()),
          deadline_(socket_.get_executor()),
          onUpgrade_(std::move(onUpgrade)) {}

    void ReadRequest() {
        parser_.emplace();
        parser_->body_limit(service_.bodyLimit_.load());
        // The whole request must come within the idle timeout; closing the socket ends the read.
        deadline_.expires_after(std::chrono::milliseconds(service_.idleMs_.load()));
        deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec)
                self->Close();
        });
        http::async_read(
            socket_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRequest(ec); });
    }

    void Close() {
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

private:
    void OnRequest(beast::error_code ec) {
        deadline_.cancel();
        if (ec)
            return Close();
        if (onUpgrade_ && beast::websocket::is_upgrade(parser_->get()))
            return onUpgrade_(std::move(socket_), parser_->release());
        const auto& req = parser_->get();
        HttpPeerRequest record;
        record.Method = std::string(req.method_string());
        record.Target = std::string(req.target());
        record.Path = record.Target.substr(0, record.Target.find('?'));
        for (const auto& field : req) {
            record.Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        record.Body = req.body();
        const bool keepAlive = req.keep_alive();

        HttpPeerResponse answer = service_.Answer(record);
        if (answer.NeverAnswer) {
            service_.silent_.push_back(shared_from_this());  // keeps the socket open until the peer goes
            return;
        }
        if (answer.CloseWithoutAnswer)
            return Close();

        auto& res = response_;
        res = {};
        res.version(11);
        res.result(static_cast<unsigned>(answer.Status));
        for (const auto& [name, value] : answer.Headers)
            res.insert(name, value);
        res.body() = std::move(answer.Body);
        res.keep_alive(keepAlive);
        res.prepare_payload();

        if (answer.Delay.count() > 0) {
            timer_.expires_after(answer.Delay);
            timer_.async_wait([self = shared_from_this()](beast::error_code e) {
                if (e)
                    return self->Close();
                self->Write();
            });
            return;
        }
        Write();
    }

    void Write() {
        http::async_write(socket_, response_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec || !self->response_.keep_alive())
                return self->Close();
            self->ReadRequest();
        });
    }

    HttpService& service_;
    tcp::socket socket_;
    asio::steady_timer timer_;     // an answer's delay
    asio::steady_timer deadline_;  // the request's arrival
    UpgradeHandler onUpgrade_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
};

HttpService::HttpService() = default;

HttpService::~HttpService() {
    silent_.clear();
}

void HttpService::Route(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    std::erase_if(routes_, [&](const RouteEntry& r) { return r.Method == method && r.Path == path; });
    routes_.push_back({std::move(method), std::move(path), std::move(handler)});
}

void HttpService::Route(std::string method, std::string path, HttpPeerResponse response) {
    Route(std::move(method), std::move(path),
          [response = std::move(response)](const HttpPeerRequest&) { return response; });
}

void HttpService::ClearRoutes() {
    std::lock_guard lock(mutex_);
    routes_.clear();
}

void HttpService::SetFallback(Handler handler) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(handler);
}

void HttpService::SetJournalLimits(JournalLimits limits) {
    std::lock_guard lock(mutex_);
    requests_.SetLimits(limits);
}

void HttpService::SetRedactSecrets(bool redact) {
    std::lock_guard lock(mutex_);
    redact_ = redact;
}

void HttpService::SetIdleTimeout(std::chrono::milliseconds timeout) {
    idleMs_ = timeout.count();
}

void HttpService::SetBodyLimit(std::uint64_t bytes) {
    bodyLimit_ = bytes;
}

std::vector<HttpPeerRequest> HttpService::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_.Copy();
}

std::size_t HttpService::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.Total();
}

std::optional<HttpPeerRequest> HttpService::LastRequest() const {
    std::lock_guard lock(mutex_);
    if (requests_.Empty())
        return std::nullopt;
    return requests_.Back();
}

void HttpService::ClearRequests() {
    std::lock_guard lock(mutex_);
    requests_.Clear();
}

bool HttpService::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.Total() >= count; });
}

void HttpService::Serve(tcp::socket socket, UpgradeHandler onUpgrade) {
    std::make_shared<Connection>(*this, std::move(socket), std::move(onUpgrade))->ReadRequest();
}

HttpPeerResponse HttpService::Answer(const HttpPeerRequest& request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.Add(redact_ ? Redacted(request) : request);
        for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
            if ((it->Method.empty() || it->Method == request.Method) && it->Path == request.Path) {
                handler = it->Answer;
                break;
            }
        }
        if (!handler)
            handler = fallback_;
    }
    changed_.notify_all();
    // Outside the lock: a handler may read the records.
    return handler ? handler(request) : HttpPeerResponse::Text(404, "no route");
}

}  // namespace TestPeers
