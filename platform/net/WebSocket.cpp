#include "platform/net/WebSocket.h"

#include <array>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Url.h"

namespace Platform::Net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

std::string_view WebSocketStateName(WebSocketState state) {
    switch (state) {
        case WebSocketState::Connecting:
            return "Connecting";
        case WebSocketState::Open:
            return "Open";
        case WebSocketState::Closing:
            return "Closing";
        case WebSocketState::Closed:
            return "Closed";
        case WebSocketState::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// ---- address -------------------------------------------------------------------------------------

namespace {

bool Fail(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        if (std::tolower(a) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

}  // namespace

std::string WebSocketAddress::HostHeader() const {
    std::string host = IPv6Literal ? "[" + Host + "]" : Host;
    if (Port != 80)
        host += ":" + std::to_string(Port);
    return host;
}

std::optional<WebSocketAddress> WebSocketAddress::Parse(std::string_view url, std::string* error) {
    // Control characters or spaces would end up in the handshake request line and headers; the text is
    // not repeated, so they cannot reach a log line either.
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            Fail(error, "invalid WebSocket address: contains a space or control character");
            return std::nullopt;
        }
    }
    // The scheme is checked first so that the text says what is wrong with a game-server address.
    if (StartsWithNoCase(url, "wss://")) {
        Fail(error, "unsupported WebSocket address (only ws:// is supported): " + RedactUserInfo(url));
        return std::nullopt;
    }
    if (!StartsWithNoCase(url, "ws://")) {
        Fail(error, "invalid WebSocket address (expected ws://host:port/path): " + RedactUserInfo(url));
        return std::nullopt;
    }
    // The general parser refuses user information, bad hosts, IPv6 literals and ports.
    std::string why;
    auto parsed = Url::Parse(url, &why);
    if (!parsed) {
        Fail(error, "invalid WebSocket address: " + why);
        return std::nullopt;
    }
    WebSocketAddress address;
    address.Host = parsed->HostName;
    address.Port = parsed->Port;
    address.Target = parsed->Target();
    address.IPv6Literal = parsed->IPv6Literal;
    return address;
}

// ---- connection ----------------------------------------------------------------------------------

namespace {

// The callbacks that reach the main thread. A posted delivery holds only a weak reference, so once the
// connection object is gone its late deliveries do nothing.
struct MainThreadCallbacks {
    std::function<void()> OnOpen;
    std::function<void(std::string)> OnTextMessage;
    std::function<void(std::string)> OnError;
    std::function<void(std::uint16_t, std::string)> OnClose;
};

// Sent when a close frame carried no status code.
constexpr std::uint16_t NoStatusReceived = 1005;
constexpr std::uint16_t NormalClosure = 1000;
constexpr std::size_t MaxCloseReasonBytes = 123;  // a control frame carries at most 125 bytes

// Codes that must never appear in a close frame (reserved, or only for reporting) become a normal
// closure, so the peer does not answer our close with a protocol error.
std::uint16_t SendableCloseCode(std::uint16_t code) {
    if ((code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1013) || code >= 3000)
        return code;
    return NormalClosure;
}

// Longer reasons do not fit the close frame; cut at a character boundary so the text stays UTF-8.
std::string FitCloseReason(std::string reason) {
    if (reason.size() <= MaxCloseReasonBytes)
        return reason;
    std::size_t cut = MaxCloseReasonBytes;
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80)
        --cut;
    reason.resize(cut);
    return reason;
}

// The TCP socket under the WebSocket, with a teardown of its own. The library tears the link down once
// the close frames are exchanged and also when it fails the connection itself (invalid UTF-8 text, a bad
// close code, a masked or reserved-bit frame, a message over the limit); its own client teardown then
// waits for the peer to drop TCP, for ever if it never does, before the end is reported. This one only
// shuts our side, so the end is reported at once; the connection then waits a bounded time for the
// peer to drop TCP first (see NetLinger).
class LinkSocket : public tcp::socket {
public:
    using tcp::socket::socket;
    bool TornDown = false;  // network thread
};

void teardown(beast::role_type, LinkSocket& socket, beast::error_code& ec) {
    socket.TornDown = true;
    beast::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_send, ignored);  // fails harmlessly when the peer reset it
    ec = {};
}

// Found through the socket type by the library; preferred to its own as the exact match. It always
// succeeds, so the reason the library ended the connection is the one reported.
template <class Handler>
void async_teardown(beast::role_type role, LinkSocket& socket, Handler&& handler) {
    beast::error_code ec;
    teardown(role, socket, ec);
    asio::post(socket.get_executor(), beast::bind_front_handler(std::forward<Handler>(handler), ec));
}

}  // namespace

// Every method whose name starts with "Net" runs on the network thread, which is the only thread that
// touches the stream, the resolver and the fields marked "network thread". The io_context is run by
// that single thread, which makes it an implicit strand: the main thread reaches it only through post.
class WebSocket::Impl {
public:
    explicit Impl(std::string url) : url_(std::move(url)), mainQueue_(MainThread::SharedQueue()) {}

    ~Impl() {
        ioc_.stop();
        if (thread_.joinable())
            thread_.join();
        // Members go in reverse order: the stream closes its socket while the io_context still exists,
        // then the io_context drops the handlers that never ran.
    }

    void Start(MainThreadCallbacks callbacks, std::function<void(std::vector<std::uint8_t>)> onMessage,
               const NetSettings& settings) {
        callbacks_ = std::make_shared<MainThreadCallbacks>(std::move(callbacks));
        settings_ = settings;
        onMessage_ = std::move(onMessage);
        std::string error;
        auto address = WebSocketAddress::Parse(url_, &error);
        if (!address) {
            StopAccepting(true);
            state_.store(WebSocketState::Closed);
            Deliver([error](MainThreadCallbacks& cb) {
                if (cb.OnError)
                    cb.OnError(error);
            });
            return;
        }
        address_ = std::move(*address);
        state_.store(WebSocketState::Connecting);
        ws_.read_message_max(settings_.WebSocketMaxMessageBytes);
        if (settings_.WebSocketIdleTimeout) {
            // The library's idle rule: a ping at half the time, the connection fails at the full time.
            websocket::stream_base::timeout timeout;
            timeout.handshake_timeout = websocket::stream_base::none();
            timeout.idle_timeout = *settings_.WebSocketIdleTimeout;
            timeout.keep_alive_pings = true;
            ws_.set_option(timeout);
        }
        // The network thread does not run yet, so taking its first steps from here races with nothing.
        NetArmDeadline(settings_.WebSocketHandshakeTimeout, [this] { return !opened_; });
        beast::error_code notLiteral;
        const auto literal = asio::ip::make_address(address_.Host, notLiteral);
        if (!notLiteral) {
            // An address needs no resolving, and skipping the resolver spares the thread it keeps for as
            // long as the connection object lives.
            NetConnect(std::vector<tcp::endpoint>{tcp::endpoint(literal, address_.Port)});
        } else {
            stage_ = "resolve";
            resolver_.async_resolve(address_.Host, std::to_string(address_.Port),
                                    [this](beast::error_code ec, tcp::resolver::results_type results) {
                                        NetResolved(ec, std::move(results));
                                    });
        }
        thread_ = std::thread([this] { ioc_.run(); });
    }

    void Close(std::uint16_t code, std::string reason) {
        auto expected = WebSocketState::Open;
        if (!state_.compare_exchange_strong(expected, WebSocketState::Closing)) {
            expected = WebSocketState::Connecting;
            if (!state_.compare_exchange_strong(expected, WebSocketState::Closing))
                return;
        }
        // Frames queued before the close still go out ahead of it; later sends are dropped.
        StopAccepting(false);
        asio::post(ioc_, [this, code = SendableCloseCode(code),
                          reason = FitCloseReason(std::move(reason))]() mutable {
            NetClose(code, std::move(reason));
        });
    }

    // Blocks until the network thread has ended the connection, or a little past the close deadline
    // (that deadline ends it on the network thread; the margin only guards against a thread that never
    // got to run it).
    void WaitForEnd() {
        const auto margin = std::chrono::milliseconds(250);
        std::unique_lock lock(endMutex_);
        endChanged_.wait_for(lock, settings_.WebSocketCloseTimeout + margin,
                             [this] { return endReached_ || state_.load() == WebSocketState::Closed; });
    }

    void Send(std::vector<std::uint8_t> bytes, bool started) {
        {
            std::lock_guard lock(sendMutex_);
            if (!accepting_)
                return;
            outgoing_.push_back(std::move(bytes));
        }
        if (started)
            asio::post(ioc_, [this] { NetFlush(); });
    }

    WebSocketState State() const { return state_.load(); }

private:
    template <class F>
    void Deliver(F call) {
        std::weak_ptr<MainThreadCallbacks> weak = callbacks_;
        mainQueue_->Post([weak, call = std::move(call)]() mutable {
            if (auto cb = weak.lock())
                call(*cb);
        });
    }

    void StopAccepting(bool dropQueued) {
        std::lock_guard lock(sendMutex_);
        accepting_ = false;
        if (dropQueued)
            outgoing_.clear();
    }

    void NetResolved(beast::error_code ec, tcp::resolver::results_type results) {
        if (ended_)
            return;
        if (ec)
            return NetFail("resolve", ec);
        NetConnect(results);
    }

    template <class Endpoints>
    void NetConnect(const Endpoints& endpoints) {
        stage_ = "connect";
        asio::async_connect(ws_.next_layer(), endpoints,
                            [this](beast::error_code e, const tcp::endpoint&) { NetConnected(e); });
    }

    void NetConnected(beast::error_code ec) {
        if (ended_)
            return;
        if (ec)
            return NetFail("connect", ec);
        stage_ = "handshake";
        ws_.async_handshake(address_.HostHeader(), address_.Target,
                            [this](beast::error_code e) { NetHandshaken(e); });
    }

    void NetHandshaken(beast::error_code ec) {
        if (ended_)
            return;
        if (ec)
            return NetFail("handshake", ec);
        opened_ = true;
        deadline_.cancel();
        ws_.binary(true);
        auto expected = WebSocketState::Connecting;
        // A Close() that raced the handshake has already moved the state on; its close is on its way.
        if (state_.compare_exchange_strong(expected, WebSocketState::Open)) {
            Deliver([](MainThreadCallbacks& cb) {
                if (cb.OnOpen)
                    cb.OnOpen();
            });
        }
        NetRead();
        NetFlush();
    }

    void NetRead() {
        ws_.async_read(readBuffer_, [this](beast::error_code ec, std::size_t) { NetReceived(ec); });
    }

    void NetReceived(beast::error_code ec) {
        if (ended_)
            return;
        // Once our close handshake is under way, its completion reports the end.
        if (ec && closeStarted_)
            return;
        if (ec == websocket::error::closed) {
            const auto& reason = ws_.reason();
            const auto code = reason.code == websocket::close_code::none
                                  ? NoStatusReceived
                                  : static_cast<std::uint16_t>(reason.code);
            return NetEndWithClose(code, std::string(reason.reason.data(), reason.reason.size()));
        }
        if (ec)
            return NetFail("read", ec);
        if (ws_.got_text()) {
            Deliver([text = beast::buffers_to_string(readBuffer_.data())](MainThreadCallbacks& cb) {
                if (cb.OnTextMessage)
                    cb.OnTextMessage(text);
            });
        } else if (onMessage_) {
            const auto* data = static_cast<const std::uint8_t*>(readBuffer_.data().data());
            std::vector<std::uint8_t> bytes(data, data + readBuffer_.size());
            try {
                onMessage_(std::move(bytes));
            } catch (const std::exception& e) {
                Log::Error("[WS] message callback failed: {}", e.what());
            } catch (...) {
                Log::Error("[WS] message callback failed");
            }
        }
        readBuffer_.consume(readBuffer_.size());
        NetRead();
    }

    void NetFlush() {
        if (ended_ || !opened_ || writeInFlight_ || closeStarted_)
            return;
        bool next = false;
        {
            std::lock_guard lock(sendMutex_);
            if (!outgoing_.empty()) {
                writing_ = std::move(outgoing_.front());
                outgoing_.pop_front();
                next = true;
            }
        }
        if (!next) {
            if (closeRequested_)
                NetStartClose();
            return;
        }
        writeInFlight_ = true;
        ws_.async_write(asio::buffer(writing_), [this](beast::error_code ec, std::size_t) {
            writeInFlight_ = false;
            if (ended_)
                return;
            if (ec) {
                if (closeStarted_)
                    return;
                return NetFail("write", ec);
            }
            NetFlush();
        });
    }

    void NetClose(std::uint16_t code, std::string reason) {
        if (ended_ || closeRequested_)
            return;
        closeRequested_ = true;
        closeCode_ = code;
        closeReason_ = std::move(reason);
        if (!opened_) {
            // Still resolving, connecting or shaking hands: abandon it; the pending step sees the end.
            return NetEndWithClose(closeCode_, closeReason_);
        }
        // Covers the writes still queued as well as the peer's answer: a peer that reads nothing or never
        // answers the close must not keep the connection, its socket and its thread.
        stage_ = "close";
        NetArmDeadline(settings_.WebSocketCloseTimeout, [] { return true; });
        NetFlush();  // writes what was queued before the close, then starts it
    }

    void NetStartClose() {
        closeStarted_ = true;
        ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(closeCode_), closeReason_),
                        [this](beast::error_code ec) { NetClosed(ec); });
    }

    // The peer's answer only acknowledges our close (and often carries no reason), so the end is
    // reported with what we asked for, also when the link broke during the handshake.
    void NetClosed(beast::error_code) {
        if (ended_)
            return;
        NetEndWithClose(closeCode_, closeReason_);
    }

    void NetEndWithClose(std::uint16_t code, std::string reason) {
        NetEnd();
        Deliver([code, reason = std::move(reason)](MainThreadCallbacks& cb) {
            if (cb.OnClose)
                cb.OnClose(code, reason);
        });
    }

    void NetFail(std::string_view stage, beast::error_code ec) {
        NetEnd();
        Deliver([text = std::string(stage) + " failed: " + ec.message()](MainThreadCallbacks& cb) {
            if (cb.OnError)
                cb.OnError(text);
        });
    }

    // Fails the connection unless it has ended or `stillDue` says the deadline no longer applies (a wait
    // that completed just as the deadline was cancelled or re-armed).
    template <class StillDue>
    void NetArmDeadline(NetSettings::Duration after, StillDue stillDue) {
        deadline_.expires_after(after);
        deadline_.async_wait([this, stillDue](beast::error_code ec) {
            if (ec || ended_ || !stillDue())
                return;
            NetFail(stage_, beast::error::timeout);
        });
    }

    void NetEnd() {
        ended_ = true;
        deadline_.cancel();
        StopAccepting(true);
        {
            std::lock_guard lock(endMutex_);
            state_.store(WebSocketState::Closed);
            endReached_ = true;
        }
        endChanged_.notify_all();
        beast::error_code ignored;
        resolver_.cancel();
        auto& socket = ws_.next_layer();
        if (!socket.is_open())
            return;
        if (socket.TornDown)
            return NetLinger();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    // Our close frame is out and our side is shut. The peer should drop TCP first (the server keeps the
    // lingering state, not us); wait for that within the close deadline, throwing away what still comes,
    // then close. Closing at once would reset a peer that is still writing before it reads our close.
    void NetLinger() {
        deadline_.expires_after(settings_.WebSocketCloseTimeout);
        deadline_.async_wait([this](beast::error_code ec) {
            if (!ec)
                NetCloseSocket();
        });
        NetDiscard();
    }

    void NetDiscard() {
        ws_.next_layer().async_read_some(asio::buffer(discard_), [this](beast::error_code ec, std::size_t) {
            if (!ec)
                return NetDiscard();
            deadline_.cancel();
            NetCloseSocket();
        });
    }

    void NetCloseSocket() {
        beast::error_code ignored;
        ws_.next_layer().close(ignored);
    }

    const std::string url_;
    WebSocketAddress address_;
    std::shared_ptr<MainThreadCallbacks> callbacks_;
    // Taken on the main thread at construction: the network thread never asks for the current engine.
    std::shared_ptr<MainThreadQueue> mainQueue_;
    std::function<void(std::vector<std::uint8_t>)> onMessage_;
    NetSettings settings_;  // set before the network thread starts, read only afterwards
    std::atomic<WebSocketState> state_{WebSocketState::Closed};

    std::mutex endMutex_;
    std::condition_variable endChanged_;
    bool endReached_ = false;  // guarded by endMutex_

    std::mutex sendMutex_;
    std::deque<std::vector<std::uint8_t>> outgoing_;  // guarded by sendMutex_
    bool accepting_ = true;                           // guarded by sendMutex_

    asio::io_context ioc_{1};
    tcp::resolver resolver_{ioc_};
    websocket::stream<LinkSocket> ws_{ioc_};
    asio::steady_timer deadline_{ioc_};  // network thread
    const char* stage_ = "resolve";      // network thread: the step a deadline fails
    beast::flat_buffer readBuffer_;      // network thread
    std::array<char, 4096> discard_{};   // network thread: what arrives after the end
    std::vector<std::uint8_t> writing_;  // network thread
    bool writeInFlight_ = false;         // network thread
    bool opened_ = false;                // network thread
    bool ended_ = false;                 // network thread
    bool closeRequested_ = false;        // network thread
    bool closeStarted_ = false;          // network thread
    std::uint16_t closeCode_ = 1000;     // network thread
    std::string closeReason_;            // network thread
    std::thread thread_;
};

// ---- public face ---------------------------------------------------------------------------------

WebSocket::WebSocket(std::string url) : url_(url), impl_(std::make_unique<Impl>(std::move(url))) {}

WebSocket::~WebSocket() = default;

void WebSocket::Connect() {
    if (started_)
        return;
    started_ = true;
    impl_->Start(MainThreadCallbacks{OnOpen, OnTextMessage, OnError, OnClose}, OnMessage,
                 NetSettings::Current());
}

void WebSocket::Close(std::uint16_t code, std::string reason) {
    impl_->Close(code, std::move(reason));
}

void WebSocket::CloseAndWait(std::uint16_t code, std::string reason) {
    if (!started_)
        return;
    impl_->Close(code, std::move(reason));
    impl_->WaitForEnd();
}

void WebSocket::Send(std::vector<std::uint8_t> bytes) {
    impl_->Send(std::move(bytes), started_);
}

WebSocketState WebSocket::GetState() const {
    return impl_->State();
}

}  // namespace Platform::Net
