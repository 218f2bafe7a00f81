#pragma once
// A game server on 127.0.0.1 for integration tests: a WebSocket server on an ephemeral port that
// accepts any number of connections, records what the clients send and, on a test's command, sends
// binary or text frames, closes with a code and reason, or drops the TCP connection without a word.
//
// It runs on a thread of its own. Commands return at once and are carried out in the order given; for a
// connection, queued frames, closes and drops happen strictly one after another. Commands address the
// most recent connection unless they name one by index (0 is the first connection accepted). Recorded
// data is read through thread-safe accessors and the WaitFor* helpers, which poll with a deadline.
//
// Limits, for a peer that runs for hours (the sandbox): the records keep their newest entries within
// their limits (Journal.h; the counts and waits cover every entry), a record filter may change what is
// kept of a frame (a secret taken out), and a connection that does not finish its WebSocket handshake
// within 30 s, or answers no ping for 300 s, is closed; an ended connection lets go of its buffers.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peers/Journal.h"

namespace TestPeers {

using Bytes = std::vector<std::uint8_t>;
class HttpService;

struct CloseInfo {
    std::uint16_t Code = 0;
    std::string Reason;
};

class GameServerPeer {
public:
    // Called on the peer's thread for every binary frame received; the frames it returns go back, in
    // order, to the connection the frame came from.
    using FrameHandler = std::function<std::vector<Bytes>(const Bytes& frame)>;
    // The same, told which connection (its index) the frame came on: a server that keeps a state per
    // connection (who has authenticated).
    using ConnectionFrameHandler =
        std::function<std::vector<Bytes>(std::size_t connection, const Bytes& frame)>;
    // What the record keeps of a binary frame a client sent.
    using RecordFilter = std::function<Bytes(const Bytes& frame)>;
    // Called on the peer's thread when a connection has opened; the frames it returns are pushed to it.
    using ConnectHandler = std::function<std::vector<Bytes>()>;

    // Port 0: one the system picks. Throws boost::system::system_error when a fixed port is taken.
    explicit GameServerPeer(std::uint16_t port = 0);
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    std::uint16_t Port() const;
    std::string Url() const;  // "ws://127.0.0.1:<port>/ws"

    // One frame handler at a time: setting either kind replaces the other.
    void SetOnFrame(FrameHandler handler);
    void SetOnConnectionFrame(ConnectionFrameHandler handler);
    void SetOnConnect(ConnectHandler handler);
    void SetRecordFilter(RecordFilter filter);
    // Every record's limits (the plain HTTP beside the socket included).
    void SetJournalLimits(JournalLimits limits);

    // What the clients did.
    std::vector<Bytes> Frames() const;  // the kept binary frames, in arrival order, over all connections
    std::size_t FrameCount() const;     // every binary frame so far
    std::vector<std::string> TextFrames() const;
    std::vector<std::string> Targets() const;     // request path of each accepted connection
    std::vector<CloseInfo> ClientCloses() const;  // close frames sent by clients
    std::size_t ConnectionCount() const;          // connections accepted so far
    std::size_t EndedCount() const;               // connections that have ended, however they ended

    using Timeout = std::chrono::milliseconds;
    bool WaitForFrames(std::size_t count, Timeout timeout = Timeout(5000)) const;
    bool WaitForConnections(std::size_t count, Timeout timeout = Timeout(5000)) const;
    bool WaitForClientCloses(std::size_t count, Timeout timeout = Timeout(5000)) const;
    bool WaitForEnded(std::size_t count, Timeout timeout = Timeout(5000)) const;

    // Commands.
    void SendBinary(Bytes frame, std::optional<std::size_t> connection = std::nullopt);
    void SendText(std::string text, std::optional<std::size_t> connection = std::nullopt);
    void Close(std::uint16_t code, std::string reason, std::optional<std::size_t> connection = std::nullopt);
    void Drop(std::optional<std::size_t> connection = std::nullopt);
    // Stops accepting: later connection attempts are refused by the operating system.
    void StopListening();

    // The cut: the connection that sends the n-th binary frame from now on (counted over every
    // connection) is dropped, as Drop drops it, right after that frame is written; what was queued
    // behind it is not sent. Once only: later connections are left alone. None (or 0) takes a cut back
    // that has not happened yet.
    void CutAfter(std::optional<std::size_t> frames);
    // Binary frames written to clients so far, over every connection (the frames one run sends, for
    // a cut at each of them).
    std::size_t SentCount() const;
    // Whether an armed cut has dropped its connection.
    bool HasCut() const;

    // Plain HTTP on the same port, as a real game server serves its web API beside the socket, answered
    // as HttpPeer answers. A request that is not a WebSocket upgrade gets the answer routed for its path
    // (the target up to '?', any method), else 404 with the body "no route"; connections are kept alive
    // as the client asks, and may upgrade after plain requests. A later route for the same path replaces
    // the earlier one.
    void RouteHttp(std::string path, int status, std::string body,
                   std::string contentType = "application/json");
    std::string HttpUrl(const std::string& target = "/") const;  // "http://127.0.0.1:<port>" + target
    // "<method> <target>" of every plain HTTP request, in arrival order.
    std::vector<std::string> HttpRequests() const;
    // The plain HTTP service itself: its record's secrets and its connections' limits (HttpService.h).
    HttpService& Http();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace TestPeers
