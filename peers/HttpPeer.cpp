#include "peers/HttpPeer.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "peers/HttpService.h"
#include "peers/Loopback.h"

namespace TestPeers {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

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

std::size_t JournalBytes(const HttpPeerRequest& request) {
    std::size_t bytes = sizeof request + request.Method.size() + request.Target.size() + request.Path.size() +
                        request.Body.size();
    for (const auto& [name, value] : request.Headers)
        bytes += sizeof name + name.size() + sizeof value + value.size();
    return bytes;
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
    explicit Impl(std::uint16_t port) : listener_(port) {
        listener_.Start([this](tcp::socket socket) {
            ++accepted_;
            http_.Serve(std::move(socket));
        });
    }
    ~Impl() { listener_.Stop(); }

    LoopbackListener listener_;
    HttpService http_;
    std::atomic<std::size_t> accepted_{0};
};

HttpPeer::HttpPeer(std::uint16_t port) : impl_(std::make_unique<Impl>(port)) {}
HttpPeer::~HttpPeer() = default;

std::uint16_t HttpPeer::Port() const {
    return impl_->listener_.Port();
}
std::string HttpPeer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}
std::string HttpPeer::Url(std::string_view target) const {
    return BaseUrl() + std::string(target);
}

void HttpPeer::Route(std::string method, std::string path, HttpPeerResponse response) {
    impl_->http_.Route(std::move(method), std::move(path), std::move(response));
}
void HttpPeer::Route(std::string method, std::string path, Handler handler) {
    impl_->http_.Route(std::move(method), std::move(path), std::move(handler));
}
void HttpPeer::ClearRoutes() {
    impl_->http_.ClearRoutes();
}
void HttpPeer::SetFallback(Handler handler) {
    impl_->http_.SetFallback(std::move(handler));
}

void HttpPeer::SetJournalLimits(JournalLimits limits) {
    impl_->http_.SetJournalLimits(limits);
}
void HttpPeer::SetRedactSecrets(bool redact) {
    impl_->http_.SetRedactSecrets(redact);
}
void HttpPeer::SetIdleTimeout(std::chrono::milliseconds timeout) {
    impl_->http_.SetIdleTimeout(timeout);
}
void HttpPeer::SetBodyLimit(std::uint64_t bytes) {
    impl_->http_.SetBodyLimit(bytes);
}

std::vector<HttpPeerRequest> HttpPeer::Requests() const {
    return impl_->http_.Requests();
}
std::size_t HttpPeer::RequestCount() const {
    return impl_->http_.RequestCount();
}
std::optional<HttpPeerRequest> HttpPeer::LastRequest() const {
    return impl_->http_.LastRequest();
}
void HttpPeer::ClearRequests() {
    impl_->http_.ClearRequests();
}
bool HttpPeer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    return impl_->http_.WaitForRequests(count, timeout);
}
std::size_t HttpPeer::ConnectionCount() const {
    return impl_->accepted_;
}

void HttpPeer::StopListening() {
    impl_->listener_.StopListening();
}

std::uint16_t ClosedLoopbackPort() {
    asio::io_context ioc;
    tcp::acceptor acceptor(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();  // closed again when the acceptor goes
}

}  // namespace TestPeers
