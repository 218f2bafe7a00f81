#include "peers/RawPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "peers/Loopback.h"

namespace TestPeers {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class RawPeer::Impl {
public:
    explicit Impl(Script script) : script_(std::move(script)) {
        port_ = ListenOnLoopback(acceptor_);
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            // Shutting the descriptors down wakes the blocked accept, reads and writes; the sockets
            // themselves are closed by the threads that own them.
            ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
            for (auto& c : connections_) {
                if (c->Open)
                    ::shutdown(c->Socket.native_handle(), SHUT_RDWR);
            }
        }
        changed_.notify_all();
        acceptThread_.join();
        for (auto& t : threads_)
            t.join();
    }

    std::uint16_t Port() const { return port_; }

    std::size_t ConnectionCount() const {
        std::lock_guard lock(mutex_);
        return connections_.size();
    }
    std::size_t EndedCount() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    bool WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return ended_ >= count; });
    }
    std::string Received(std::size_t index) const {
        std::lock_guard lock(mutex_);
        return index < connections_.size() ? connections_[index]->Received : std::string();
    }

private:
    struct Connection {
        explicit Connection(asio::io_context& ioc) : Socket(ioc) {}
        tcp::socket Socket;
        bool Open = true;      // guarded by the peer's mutex
        std::string Received;  // guarded by the peer's mutex
    };

    class LinkImpl : public Link {
    public:
        LinkImpl(Impl& peer, Connection& c) : peer_(peer), c_(c) {}

        std::string ReadHttpHead() override {
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                boost::system::error_code ec;
                const std::size_t n = c_.Socket.read_some(asio::buffer(buffer), ec);
                if (ec)
                    return {};
                head.append(buffer, n);
            }
            return head.substr(0, head.find("\r\n\r\n") + 4);
        }

        bool AcceptWebSocket() override {
            boost::beast::websocket::stream<tcp::socket&> ws(c_.Socket);
            boost::system::error_code ec;
            ws.accept(ec);
            return !ec;
        }

        bool Write(std::string_view bytes) override {
            boost::system::error_code ec;
            asio::write(c_.Socket, asio::buffer(bytes.data(), bytes.size()), ec);
            return !ec;
        }

        void ReadUntilClosed() override {
            char buffer[4096];
            for (;;) {
                boost::system::error_code ec;
                const std::size_t n = c_.Socket.read_some(asio::buffer(buffer), ec);
                if (ec)
                    return;
                std::lock_guard lock(peer_.mutex_);
                c_.Received.append(buffer, n);
            }
        }

        void Pause(std::chrono::milliseconds duration) override {
            std::unique_lock lock(peer_.mutex_);
            peer_.changed_.wait_for(lock, duration, [&] { return peer_.stopping_; });
        }

    private:
        Impl& peer_;
        Connection& c_;
    };

    void AcceptLoop() {
        for (;;) {
            auto c = std::make_shared<Connection>(ioc_);
            boost::system::error_code ec;
            acceptor_.accept(c->Socket, ec);
            std::lock_guard lock(mutex_);
            if (ec || stopping_)
                return;
            connections_.push_back(c);
            threads_.emplace_back([this, c] { Run(*c); });
        }
    }

    void Run(Connection& c) {
        LinkImpl link(*this, c);
        script_(link);
        {
            std::lock_guard lock(mutex_);
            boost::system::error_code ignored;
            c.Socket.close(ignored);
            c.Open = false;
            ++ended_;
        }
        changed_.notify_all();
    }

    const Script script_;
    asio::io_context ioc_;
    tcp::acceptor acceptor_{ioc_};
    std::uint16_t port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;                                 // guarded by mutex_
    std::vector<std::shared_ptr<Connection>> connections_;  // guarded by mutex_
    std::vector<std::thread> threads_;                      // guarded by mutex_; joined after stopping
    std::size_t ended_ = 0;                                 // guarded by mutex_
};

RawPeer::RawPeer(Script script) : impl_(std::make_unique<Impl>(std::move(script))) {}
RawPeer::~RawPeer() = default;

std::uint16_t RawPeer::Port() const {
    return impl_->Port();
}
std::string RawPeer::WsUrl() const {
    return "ws://127.0.0.1:" + std::to_string(Port()) + "/ws";
}
std::string RawPeer::HttpUrl(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + std::string(target);
}
std::size_t RawPeer::ConnectionCount() const {
    return impl_->ConnectionCount();
}
std::size_t RawPeer::EndedCount() const {
    return impl_->EndedCount();
}
bool RawPeer::WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) const {
    return impl_->WaitForEnded(count, timeout);
}
std::string RawPeer::Received(std::size_t connection) const {
    return impl_->Received(connection);
}

namespace RawScripts {

RawPeer::Script Silent() {
    return [](RawPeer::Link& link) { link.ReadUntilClosed(); };
}

RawPeer::Script UpgradeThenSilent() {
    return [](RawPeer::Link& link) {
        if (link.AcceptWebSocket())
            link.ReadUntilClosed();
    };
}

RawPeer::Script UpgradeThenSend(std::string bytes) {
    return [bytes = std::move(bytes)](RawPeer::Link& link) {
        if (!link.AcceptWebSocket())
            return;
        link.Write(bytes);
        link.ReadUntilClosed();
        // A write fails only once the client has closed the socket, not merely shut its side.
        while (link.Write(std::string(1, '\0')))
            link.Pause(std::chrono::milliseconds(20));
    };
}

RawPeer::Script HttpAnswerThenStall(std::string head) {
    return [head = std::move(head)](RawPeer::Link& link) {
        if (link.ReadHttpHead().empty())
            return;
        link.Write(head);
        link.ReadUntilClosed();
    };
}

RawPeer::Script HttpTrickle(std::string answer, std::chrono::milliseconds pace) {
    return [answer = std::move(answer), pace](RawPeer::Link& link) {
        if (link.ReadHttpHead().empty())
            return;
        for (char c : answer) {
            if (!link.Write(std::string_view(&c, 1)))
                return;
            link.Pause(pace);
        }
        link.ReadUntilClosed();
    };
}

}  // namespace RawScripts

FullListener::FullListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    // A queue of length 0 still takes one connection; the second attempt fills what is left. Both are
    // started without waiting, so neither blocks here.
    for (int& filler : fillers_) {
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (filler < 0)
            continue;
        ::fcntl(filler, F_SETFL, ::fcntl(filler, F_GETFL) | O_NONBLOCK);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
}

FullListener::~FullListener() {
    for (int filler : fillers_)
        if (filler >= 0)
            ::close(filler);
    if (listener_ >= 0)
        ::close(listener_);
}

std::size_t ThreadCount() {
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

std::size_t OpenSocketCount() {
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code linkError;
        const auto target = std::filesystem::read_symlink(it->path(), linkError);
        if (!linkError && target.string().rfind("socket:", 0) == 0)
            ++n;
    }
    return n;
}

std::string RawWebSocketFrame(std::uint8_t first, std::string_view payload, bool mask) {
    std::string frame;
    frame += static_cast<char>(first);
    frame += static_cast<char>((mask ? 0x80 : 0x00) | (payload.size() & 0x7F));
    const char key[4] = {0x11, 0x22, 0x33, 0x44};
    if (mask)
        frame.append(key, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += mask ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i];
    return frame;
}

std::uint16_t FirstCloseCode(std::string_view bytes) {
    // Client frames: two header bytes (short payloads only here), a four-byte key, the masked payload.
    std::size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const auto opcode = static_cast<std::uint8_t>(bytes[at]) & 0x0F;
        const auto second = static_cast<std::uint8_t>(bytes[at + 1]);
        const std::size_t length = second & 0x7F;
        const bool masked = (second & 0x80) != 0;
        if (length > 125)
            return 0;
        const std::size_t payload = at + 2 + (masked ? 4 : 0);
        if (payload + length > bytes.size())
            return 0;
        if (opcode == 0x8) {
            if (length < 2)
                return 0;
            auto byte = [&](std::size_t i) {
                const auto b = static_cast<std::uint8_t>(bytes[payload + i]);
                return masked ? static_cast<std::uint8_t>(b ^ static_cast<std::uint8_t>(bytes[at + 2 + i]))
                              : b;
            };
            return static_cast<std::uint16_t>((byte(0) << 8) | byte(1));
        }
        at = payload + length;
    }
    return 0;
}

}  // namespace TestPeers
