#include "peers/GameServerPeer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

#include "peers/HttpService.h"
#include "peers/Loopback.h"

namespace TestPeers {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

struct BinaryItem {
    Bytes Data;
};
struct TextItem {
    std::string Data;
};
struct CloseItem {
    CloseInfo Info;
};
struct DropItem {};
using Outgoing = std::variant<BinaryItem, TextItem, CloseItem, DropItem>;

}  // namespace

class GameServerPeer::Impl {
public:
    explicit Impl(std::uint16_t port) : listener_(port) {
        listener_.Start([this](tcp::socket socket) {
            http_.Serve(std::move(socket),
                        [this](tcp::socket upgraded, http::request<http::string_body> request) {
                            Upgrade(std::move(upgraded), std::move(request));
                        });
        });
    }

    ~Impl() { listener_.Stop(); }

    std::uint16_t Port() const { return listener_.Port(); }

    // ---- records (any thread) ----

    template <class F>
    auto Read(F f) const {
        std::lock_guard lock(mutex_);
        return f();
    }

    template <class F>
    bool WaitFor(F condition, Timeout timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, condition);
    }

    void SetOnFrame(FrameHandler h) {
        SetOnConnectionFrame(h ? ConnectionFrameHandler(
                                     [h = std::move(h)](std::size_t, const Bytes& frame) { return h(frame); })
                               : ConnectionFrameHandler());
    }
    // Returns once no call of the handler it replaces still runs (unless it is called from inside one,
    // on the peer's thread), so whoever installed a handler may go away right after clearing it.
    void SetOnConnectionFrame(ConnectionFrameHandler h) {
        std::unique_lock lock(mutex_);
        onFrame_ = std::move(h);
        if (std::this_thread::get_id() != handlerThread_)
            changed_.wait(lock, [this] { return handlersRunning_ == 0; });
    }
    void SetRecordFilter(RecordFilter f) {
        std::lock_guard lock(mutex_);
        filter_ = std::move(f);
    }
    void SetJournalLimits(JournalLimits limits) {
        {
            std::lock_guard lock(mutex_);
            frames_.SetLimits(limits);
            texts_.SetLimits(limits);
            targets_.SetLimits(limits);
            closes_.SetLimits(limits);
        }
        http_.SetJournalLimits(limits);
    }
    void SetOnConnect(ConnectHandler h) {
        std::lock_guard lock(mutex_);
        onConnect_ = std::move(h);
    }

    // ---- commands (any thread) ----

    void Command(Outgoing item, std::optional<std::size_t> index) {
        asio::post(listener_.Context(), [this, item = std::move(item), index]() mutable {
            // The client sees its connection open as soon as the handshake's answer reaches it, which
            // can be before the accept is done here: what goes to the newest connection then waits for it.
            if (!index && handshakes_ > 0) {
                deferred_.push_back(std::move(item));
                return;
            }
            auto connection = Find(index);
            if (connection)
                Enqueue(connection, std::move(item));
        });
    }

    void StopListening() { listener_.StopListening(); }

    void CutAfter(std::optional<std::size_t> frames) {
        std::lock_guard lock(mutex_);
        cutAt_.reset();
        if (frames && *frames > 0)
            cutAt_ = sent_ + *frames;
    }

    // Guarded by mutex_ and read by the accessors.
    Journal<Bytes> frames_;
    Journal<std::string> texts_;
    Journal<std::string> targets_;
    Journal<CloseInfo> closes_;
    std::size_t accepted_ = 0;
    std::size_t ended_ = 0;
    std::size_t sent_ = 0;              // binary frames written
    std::optional<std::size_t> cutAt_;  // the value of sent_ after which the cut drops
    bool cut_ = false;

    // Declared before the sockets, which must go first. Plain HTTP beside the socket is the HTTP peer's.
    LoopbackListener listener_;
    HttpService http_;

private:
    struct Connection {
        Connection(tcp::socket socket, http::request<http::string_body> upgrade)
            : ws(std::move(socket)), request(std::move(upgrade)) {}
        websocket::stream<tcp::socket> ws;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        std::deque<Outgoing> queue;
        bool busy = false;   // a write, close or drop is under way
        bool ended = false;  // no more traffic either way
        std::size_t index = 0;
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    // All below on the peer's thread.

    ConnectionPtr Find(std::optional<std::size_t> index) {
        if (connections_.empty())
            return nullptr;
        if (!index)
            return connections_.back();
        return *index < connections_.size() ? connections_[*index] : nullptr;
    }

    // A connection asks for the socket (at once, or after plain requests on the same connection).
    void Upgrade(tcp::socket socket, http::request<http::string_body> request) {
        auto c = std::make_shared<Connection>(std::move(socket), std::move(request));
        // A handshake that never finishes, or a client that answers no ping for minutes, gives its
        // descriptor back; a live client answers pings without knowing it.
        c->ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ++handshakes_;
        c->ws.async_accept(c->request, [this, c](beast::error_code e) { OnAccepted(c, e); });
    }

    void OnAccepted(const ConnectionPtr& c, beast::error_code ec) {
        --handshakes_;
        if (ec) {
            // No newer connection after all: what waited for it goes to the newest there is.
            if (handshakes_ == 0)
                FlushDeferred(Find(std::nullopt));
            return;
        }
        c->index = connections_.size();
        connections_.push_back(c);
        ConnectHandler onConnect;
        {
            std::lock_guard lock(mutex_);
            targets_.Add(std::string(c->request.target()));
            ++accepted_;
            onConnect = onConnect_;
        }
        changed_.notify_all();
        if (onConnect) {
            for (auto& frame : onConnect())
                Enqueue(c, BinaryItem{std::move(frame)});
        }
        if (handshakes_ == 0)
            FlushDeferred(c);
        Read(c);
    }

    void FlushDeferred(const ConnectionPtr& c) {
        std::vector<Outgoing> items;
        items.swap(deferred_);
        if (c)
            for (auto& item : items)
                Enqueue(c, std::move(item));
    }

    void Read(const ConnectionPtr& c) {
        c->ws.async_read(c->buffer, [this, c](beast::error_code ec, std::size_t) { OnRead(c, ec); });
    }

    void OnRead(const ConnectionPtr& c, beast::error_code ec) {
        if (ec) {
            if (ec == websocket::error::closed) {
                std::lock_guard lock(mutex_);
                const auto& r = c->ws.reason();
                closes_.Add(
                    {static_cast<std::uint16_t>(r.code), std::string(r.reason.data(), r.reason.size())});
            }
            // No read is under way any more: what the connection held can go.
            c->buffer.clear();
            c->buffer.shrink_to_fit();
            c->request = {};
            return End(c);
        }
        if (c->ws.got_text()) {
            {
                std::lock_guard lock(mutex_);
                texts_.Add(beast::buffers_to_string(c->buffer.data()));
            }
            changed_.notify_all();
        } else {
            const auto* data = static_cast<const std::uint8_t*>(c->buffer.data().data());
            Bytes frame(data, data + c->buffer.size());
            ConnectionFrameHandler onFrame;
            {
                std::lock_guard lock(mutex_);
                frames_.Add(filter_ ? filter_(frame) : frame);
                onFrame = onFrame_;
                if (onFrame) {
                    ++handlersRunning_;
                    handlerThread_ = std::this_thread::get_id();
                }
            }
            changed_.notify_all();
            if (onFrame) {
                std::vector<Bytes> replies;
                try {
                    replies = onFrame(c->index, frame);
                } catch (...) {
                    replies.clear();
                }
                {
                    std::lock_guard lock(mutex_);
                    --handlersRunning_;
                }
                changed_.notify_all();
                for (auto& reply : replies)
                    Enqueue(c, BinaryItem{std::move(reply)});
            }
        }
        c->buffer.consume(c->buffer.size());
        Read(c);
    }

    void Enqueue(const ConnectionPtr& c, Outgoing item) {
        if (c->ended)
            return;
        c->queue.push_back(std::move(item));
        Pump(c);
    }

    void Pump(const ConnectionPtr& c) {
        if (c->busy || c->ended || c->queue.empty())
            return;
        Outgoing item = std::move(c->queue.front());
        c->queue.pop_front();
        c->busy = true;
        auto done = [this, c](beast::error_code ec, std::size_t = 0) {
            c->busy = false;
            if (ec)
                return End(c);
            Pump(c);
        };
        if (auto* b = std::get_if<BinaryItem>(&item)) {
            auto data = std::make_shared<Bytes>(std::move(b->Data));
            c->ws.binary(true);
            c->ws.async_write(asio::buffer(*data),
                              [this, c, data, done](beast::error_code ec, std::size_t n) {
                                  if (!ec && Sent()) {
                                      c->busy = false;
                                      return Sever(c);
                                  }
                                  done(ec, n);
                              });
        } else if (auto* t = std::get_if<TextItem>(&item)) {
            auto data = std::make_shared<std::string>(std::move(t->Data));
            c->ws.text(true);
            c->ws.async_write(asio::buffer(*data),
                              [data, done](beast::error_code ec, std::size_t n) { done(ec, n); });
        } else if (auto* cl = std::get_if<CloseItem>(&item)) {
            // The read loop sees the client's answer and ends the connection. A control frame holds at
            // most 123 bytes of reason; a longer one would throw on this thread.
            if (cl->Info.Reason.size() > 123)
                cl->Info.Reason.resize(123);
            c->ws.async_close(
                websocket::close_reason(static_cast<websocket::close_code>(cl->Info.Code), cl->Info.Reason),
                [done](beast::error_code ec) { done(ec); });
        } else {
            c->busy = false;
            Sever(c);
        }
    }

    // One more binary frame written; whether the cut falls right after it.
    bool Sent() {
        bool cut = false;
        {
            std::lock_guard lock(mutex_);
            ++sent_;
            if (cutAt_ && sent_ >= *cutAt_) {
                cutAt_.reset();
                cut_ = true;
                cut = true;
            }
        }
        changed_.notify_all();
        return cut;
    }

    // No close frame: the client just sees the stream end.
    void Sever(const ConnectionPtr& c) {
        beast::error_code ignored;
        auto& socket = c->ws.next_layer();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        End(c);
    }

    void End(const ConnectionPtr& c) {
        if (c->ended)
            return;
        c->ended = true;
        c->queue.clear();
        // The connection stays listed (commands name connections by index), but gives its descriptor
        // back; a pending read then ends, and lets go of the buffers (OnRead).
        beast::error_code ignored;
        beast::get_lowest_layer(c->ws).close(ignored);
        {
            std::lock_guard lock(mutex_);
            ++ended_;
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    ConnectionFrameHandler onFrame_;   // guarded by mutex_
    std::size_t handlersRunning_ = 0;  // calls of a frame handler under way; guarded by mutex_
    std::thread::id handlerThread_;    // where frame handlers run (the peer's thread); guarded by mutex_
    ConnectHandler onConnect_;         // guarded by mutex_
    RecordFilter filter_;              // guarded by mutex_

    std::vector<ConnectionPtr> connections_;  // peer's thread
    std::size_t handshakes_ = 0;              // upgrades whose accept is under way; peer's thread
    std::vector<Outgoing> deferred_;          // for the newest connection, waiting for it; peer's thread
};

GameServerPeer::GameServerPeer(std::uint16_t port) : impl_(std::make_unique<Impl>(port)) {}
GameServerPeer::~GameServerPeer() = default;

std::uint16_t GameServerPeer::Port() const {
    return impl_->Port();
}
std::string GameServerPeer::Url() const {
    return "ws://127.0.0.1:" + std::to_string(Port()) + "/ws";
}

void GameServerPeer::SetOnFrame(FrameHandler handler) {
    impl_->SetOnFrame(std::move(handler));
}
void GameServerPeer::SetOnConnectionFrame(ConnectionFrameHandler handler) {
    impl_->SetOnConnectionFrame(std::move(handler));
}
void GameServerPeer::SetRecordFilter(RecordFilter filter) {
    impl_->SetRecordFilter(std::move(filter));
}
void GameServerPeer::SetJournalLimits(JournalLimits limits) {
    impl_->SetJournalLimits(limits);
}
HttpService& GameServerPeer::Http() {
    return impl_->http_;
}
void GameServerPeer::SetOnConnect(ConnectHandler handler) {
    impl_->SetOnConnect(std::move(handler));
}

std::vector<Bytes> GameServerPeer::Frames() const {
    return impl_->Read([this] { return impl_->frames_.Copy(); });
}
std::size_t GameServerPeer::FrameCount() const {
    return impl_->Read([this] { return impl_->frames_.Total(); });
}
std::vector<std::string> GameServerPeer::TextFrames() const {
    return impl_->Read([this] { return impl_->texts_.Copy(); });
}
std::vector<std::string> GameServerPeer::Targets() const {
    return impl_->Read([this] { return impl_->targets_.Copy(); });
}
std::vector<CloseInfo> GameServerPeer::ClientCloses() const {
    return impl_->Read([this] { return impl_->closes_.Copy(); });
}
std::size_t GameServerPeer::ConnectionCount() const {
    return impl_->Read([this] { return impl_->accepted_; });
}
std::size_t GameServerPeer::EndedCount() const {
    return impl_->Read([this] { return impl_->ended_; });
}

bool GameServerPeer::WaitForFrames(std::size_t count, Timeout timeout) const {
    return impl_->WaitFor([&] { return impl_->frames_.Total() >= count; }, timeout);
}
bool GameServerPeer::WaitForConnections(std::size_t count, Timeout timeout) const {
    return impl_->WaitFor([&] { return impl_->accepted_ >= count; }, timeout);
}
bool GameServerPeer::WaitForClientCloses(std::size_t count, Timeout timeout) const {
    return impl_->WaitFor([&] { return impl_->closes_.Total() >= count; }, timeout);
}
bool GameServerPeer::WaitForEnded(std::size_t count, Timeout timeout) const {
    return impl_->WaitFor([&] { return impl_->ended_ >= count; }, timeout);
}

void GameServerPeer::SendBinary(Bytes frame, std::optional<std::size_t> connection) {
    impl_->Command(BinaryItem{std::move(frame)}, connection);
}
void GameServerPeer::SendText(std::string text, std::optional<std::size_t> connection) {
    impl_->Command(TextItem{std::move(text)}, connection);
}
void GameServerPeer::Close(std::uint16_t code, std::string reason, std::optional<std::size_t> connection) {
    impl_->Command(CloseItem{{code, std::move(reason)}}, connection);
}
void GameServerPeer::Drop(std::optional<std::size_t> connection) {
    impl_->Command(DropItem{}, connection);
}
void GameServerPeer::StopListening() {
    impl_->StopListening();
}
void GameServerPeer::CutAfter(std::optional<std::size_t> frames) {
    impl_->CutAfter(frames);
}
std::size_t GameServerPeer::SentCount() const {
    return impl_->Read([this] { return impl_->sent_; });
}
bool GameServerPeer::HasCut() const {
    return impl_->Read([this] { return impl_->cut_; });
}

void GameServerPeer::RouteHttp(std::string path, int status, std::string body, std::string contentType) {
    impl_->http_.Route("", std::move(path),
                       HttpPeerResponse::Text(status, std::move(body), std::move(contentType)));
}
std::string GameServerPeer::HttpUrl(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + target;
}
std::vector<std::string> GameServerPeer::HttpRequests() const {
    std::vector<std::string> out;
    for (const auto& request : impl_->http_.Requests())
        out.push_back(request.Method + " " + request.Target);
    return out;
}

}  // namespace TestPeers
