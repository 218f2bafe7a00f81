#pragma once
// A TCP peer on 127.0.0.1 that plays one script per connection, for what a well-behaved server never
// does: stay silent, complete the WebSocket upgrade and then ignore everything (the close, pings), break
// the WebSocket protocol, stall or trickle an HTTP answer.
//
// Each accepted connection runs its script on a thread of its own with blocking calls; destroying the
// peer wakes every blocked call (they then fail quietly) and joins the threads. What the clients sent
// after the request head or the upgrade is kept per connection, for tests that check a close frame.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace TestPeers {

class RawPeer {
public:
    // One accepted connection, as its script sees it. Every call blocks; once the client has gone (or
    // the peer is being destroyed) reads come back empty and writes do nothing.
    class Link {
    public:
        virtual ~Link() = default;
        // Reads up to and including the blank line after the headers; empty if the client left first.
        virtual std::string ReadHttpHead() = 0;
        // Answers a WebSocket upgrade; false when the request was not one or the client left.
        virtual bool AcceptWebSocket() = 0;
        // False once the client has gone.
        virtual bool Write(std::string_view bytes) = 0;
        // Reads, keeping what arrives, until the client drops the connection.
        virtual void ReadUntilClosed() = 0;
        virtual void Pause(std::chrono::milliseconds duration) = 0;
    };
    using Script = std::function<void(Link&)>;

    explicit RawPeer(Script script);
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    std::uint16_t Port() const;
    std::string WsUrl() const;                           // "ws://127.0.0.1:<port>/ws"
    std::string HttpUrl(std::string_view target) const;  // "http://127.0.0.1:<port>" + target

    std::size_t ConnectionCount() const;  // accepted so far
    std::size_t EndedCount() const;       // connections whose script has finished and socket closed
    bool WaitForEnded(std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    // What a connection's ReadUntilClosed received so far ("" for a connection that does not exist).
    std::string Received(std::size_t connection) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Scripts for the faults the tests need.
namespace RawScripts {
// Accepts TCP and never says a word: no upgrade answer, no HTTP answer.
RawPeer::Script Silent();
// Completes the WebSocket upgrade, then answers nothing: not a ping, not the client's close.
RawPeer::Script UpgradeThenSilent();
// Completes the upgrade, writes `bytes` as they stand (frames the client must refuse), reads on without
// answering, and never drops the connection itself: after the client has shut its side it keeps writing
// a byte now and then until the client has closed the socket for good.
RawPeer::Script UpgradeThenSend(std::string bytes);
// Reads the request head, writes `head` (status line, headers and the start of a body), then stalls.
RawPeer::Script HttpAnswerThenStall(std::string head);
// Reads the request head, then writes `answer` one byte every `pace`.
RawPeer::Script HttpTrickle(std::string answer, std::chrono::milliseconds pace);
}  // namespace RawScripts

// A listening socket on 127.0.0.1 that never accepts, with its queue already full: a new connection
// attempt is neither accepted nor refused, it hangs until the client gives up.
class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    std::uint16_t Port() const { return port_; }

private:
    int listener_ = -1;
    int fillers_[2] = {-1, -1};
    std::uint16_t port_ = 0;
};

// Live threads and open sockets of this process, to show that ended connections keep neither.
std::size_t ThreadCount();
std::size_t OpenSocketCount();

// One server-to-client WebSocket frame, unmasked unless `mask` is set, with the given first byte (FIN,
// reserved bits and opcode) and a payload below 126 bytes.
std::string RawWebSocketFrame(std::uint8_t first, std::string_view payload, bool mask = false);
// The status code of the first close frame in what a client sent (client frames are masked); 0 if none.
std::uint16_t FirstCloseCode(std::string_view clientBytes);

}  // namespace TestPeers
