#pragma once
// A WebSocket client connection (plain ws:// only: the game server speaks nothing else).
//
// Threads. Each connection runs its own network thread. OnOpen, OnTextMessage, OnError and OnClose are
// delivered on the main thread through Platform::MainThread::Post, so they arrive at step 2 of a frame.
// OnMessage (binary) is called ON THE NETWORK THREAD: the receiver must only hand the bytes over under a
// lock of its own. Every other method is meant for the main thread.
//
// Lifecycle. Set the callbacks, then call Connect() once; later changes to the callback members have no
// effect on a connection already started. A connection ends exactly once: either with OnClose (a close
// handshake started by the peer or by Close()) or with OnError (it could not be established, the link
// broke, a deadline passed, or the peer broke the protocol). After OnError no OnClose follows for that
// connection. GetState() reads Closed as soon as the connection has ended, before the report arrives.
//
// Limits and deadlines come from NetSettings, read by Connect():
// - a message larger than WebSocketMaxMessageBytes fails the connection (the peer gets close code 1009);
// - a connection not open within WebSocketHandshakeTimeout fails ("<step> failed: ..." names the step);
// - a close (Close(), or a replaced connection) not finished within WebSocketCloseTimeout fails with
//   "close failed: ..." and drops the link;
// - with WebSocketIdleTimeout set, an open connection that receives nothing, not even the answer to a
//   ping sent halfway, fails.
// A protocol violation by the peer (invalid UTF-8 text, a bad close code, a masked frame, reserved bits)
// is answered with the matching close code and fails the connection at once, whether or not the peer
// then drops TCP. Once the close frames are out, the link waits at most WebSocketCloseTimeout for the
// peer to drop TCP first; after that the connection holds no socket and no network thread, though the
// object may live on (a host name, unlike an IP address, keeps the resolver's thread until then).
//
// Sending. Send never waits for the network: it queues the bytes and returns. Sends made before the
// connection is open (before or during connecting) are kept and written, in order, as soon as it opens;
// sends made once Close() was called or the connection has ended are dropped.
//
// Destroying the object stops its network thread (an open connection is dropped without a close
// handshake) and nothing is delivered afterwards, not even callbacks already posted to the main thread.
// It waits for the network thread, so it must not run inside OnMessage, nor while holding a lock that
// OnMessage takes.
//
// Error texts never carry user information (see RedactUserInfo in Url.h): a refused
// "ws://user:password@host" shows as "ws://***@host". Url() is the text as given; pass it through
// RedactUserInfo before logging it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Net {

enum class WebSocketState { Connecting, Open, Closing, Closed, Unknown };

// "Connecting", "Open", "Closing", "Closed" or "Unknown".
std::string_view WebSocketStateName(WebSocketState state);

// The parts of a "ws://host[:port][/path]" address. The host may be an IPv6 literal in brackets.
struct WebSocketAddress {
    std::string Host;  // without brackets
    std::uint16_t Port = 80;
    std::string Target = "/";  // path and query
    bool IPv6Literal = false;

    // The value of the Host header ("host:port", "[::1]:port").
    std::string HostHeader() const;

    // Nothing when the text is not a plain ws:// address (the rules of Url::Parse, with the scheme ws);
    // `error` then says why.
    static std::optional<WebSocketAddress> Parse(std::string_view url, std::string* error = nullptr);
};

class WebSocket {
public:
    explicit WebSocket(std::string url);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting. Only the first call does anything. A malformed address is reported through
    // OnError (on the main thread, like every other failure).
    void Connect();

    // Starts the close handshake (or abandons a connection still being established); the end is
    // reported through OnClose with this code and reason. Codes that may not be sent (below 1000,
    // 1004-1006, 1014-2999) become 1000; a reason is cut to the 123 bytes a close frame holds.
    // Does nothing before Connect() and once the connection is closing or has ended.
    void Close(std::uint16_t code = 1000, std::string reason = {});

    // For the end of the program, where no frame will run again: Close(code, reason), then blocks until
    // the connection has ended, so the peer sees a normal end rather than a dropped link. A peer that is
    // up answers at once; one that does not costs at most WebSocketCloseTimeout. A connection still being
    // set up is abandoned at once; one that has ended (or never started) returns at once. The end is
    // posted as for Close(), for a frame that may never come.
    void CloseAndWait(std::uint16_t code = 1000, std::string reason = {});

    // Queues one binary message; see the header comment for sends before open and after close.
    void Send(std::vector<std::uint8_t> bytes);

    // Closed until Connect() is called.
    WebSocketState GetState() const;
    const std::string& Url() const { return url_; }

    std::function<void()> OnOpen;
    std::function<void(std::vector<std::uint8_t>)> OnMessage;  // network thread
    std::function<void(std::string)> OnTextMessage;
    std::function<void(std::string)> OnError;
    std::function<void(std::uint16_t, std::string)> OnClose;

private:
    class Impl;
    std::string url_;
    bool started_ = false;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Net
