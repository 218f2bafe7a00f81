#pragma once
// Limits and deadlines of the network transports, one set per engine (a test's fresh engine starts with
// the defaults). Each connection or request reads them when it starts, so a change affects only later
// ones. Main thread only.
//
//   Platform::Net::NetSettings::Current().WebSocketCloseTimeout = std::chrono::milliseconds(200);
//
// The defaults suit a game server and its web services on the open internet: generous enough for a slow
// mobile link, short enough that a dead peer is noticed before a player gives up.
#include <chrono>
#include <cstddef>
#include <optional>

namespace Platform::Net {

struct NetSettings {
    using Duration = std::chrono::milliseconds;

    // The largest WebSocket message accepted. The biggest real game-server frame (a full player state) is
    // tens of kilobytes; a larger message fails the connection instead of filling the memory.
    std::size_t WebSocketMaxMessageBytes = std::size_t{4} * 1024 * 1024;
    // From Connect() to open: resolving, the TCP connection and the upgrade handshake together.
    Duration WebSocketHandshakeTimeout = std::chrono::seconds(30);
    // From the start of a close until the link is down; a peer that is up answers a close at once.
    Duration WebSocketCloseTimeout = std::chrono::seconds(5);
    // An open connection on which nothing arrives for this long is pinged once halfway, then failed.
    // None by default, as the WebSocket library suggests for clients: a game server may rightly stay
    // silent for a long time.
    std::optional<Duration> WebSocketIdleTimeout;

    // Establishing the TCP connection of an HTTP request.
    Duration HttpConnectTimeout = std::chrono::seconds(15);
    // An HTTP transfer during which no byte moves, either way, for this long fails as a connection error.
    // A request's own time-out (HttpRequest::Timeout) applies on top of this one.
    Duration HttpStallTimeout = std::chrono::seconds(30);
    // The whole of a request that is not a download and has no time-out of its own (account calls, web
    // calls, catalogs): a server that trickles its answer a byte at a time never trips the stall rule,
    // and must not hold a login or a boot for ever. Zero or less: none.
    Duration HttpRequestDeadline = std::chrono::seconds(60);
    // Downloads without a time-out of their own may take as long as a big file needs, but fail once they
    // move fewer than HttpDownloadMinBytesPerSecond over a stretch of HttpDownloadMinRateWindow (the
    // first stretch starts with the request, so it covers connecting too). A slow mobile link carries
    // many times this minimum. Zero bytes: no minimum.
    std::size_t HttpDownloadMinBytesPerSecond = 1024;
    Duration HttpDownloadMinRateWindow = std::chrono::seconds(20);
    // How long one frame's poll may keep reading while a download to a file has bytes waiting (zero:
    // one read per frame). A few milliseconds of a 33 ms frame lift a download from what the socket
    // buffers hold between frames to what the link carries.
    Duration HttpDownloadPollBudget = std::chrono::milliseconds(4);

    // The current engine's settings.
    static NetSettings& Current();
};

}  // namespace Platform::Net
