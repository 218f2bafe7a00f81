// The game server's cut: the connection that sends the n-th frame is dropped right after it, what was
// queued behind it never goes, and a later connection is left alone. A plain blocking WebSocket client
// reads what the peer sends.
#include "peers/GameServerPeer.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using TestPeers::Bytes;
using TestPeers::GameServerPeer;

class Client {
public:
    explicit Client(const GameServerPeer& peer) : ws_(io_) {
        asio::ip::tcp::resolver resolver(io_);
        asio::connect(ws_.next_layer(), resolver.resolve("127.0.0.1", std::to_string(peer.Port())));
        ws_.handshake("127.0.0.1", "/ws");
    }
    // The frames that come before the stream ends (or count of them arrived), first byte of each.
    std::vector<int> Read(std::size_t count) {
        std::vector<int> firsts;
        while (firsts.size() < count) {
            boost::beast::flat_buffer buffer;
            boost::system::error_code ec;
            ws_.read(buffer, ec);
            if (ec) {
                ended_ = true;
                break;
            }
            const std::string data = boost::beast::buffers_to_string(buffer.data());
            firsts.push_back(data.empty() ? -1 : static_cast<unsigned char>(data[0]));
        }
        return firsts;
    }
    bool Ended() const { return ended_; }

private:
    asio::io_context io_;
    websocket::stream<asio::ip::tcp::socket> ws_;
    bool ended_ = false;
};

// The peer counts a frame once its write has finished, which may be just after the client read it.
std::size_t SentWhenWritten(const GameServerPeer& peer, std::size_t expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (peer.SentCount() < expected && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return peer.SentCount();
}

TEST(GameServerPeerCutTest, TheNthFrameIsTheLastThenALaterConnectionIsLeftAlone) {
    struct Case {
        const char* what;
        std::size_t cut;        // 0: no cut
        std::vector<int> read;  // the frames the client gets of the five sent
        bool ended;             // the stream ended after them
    };
    const std::vector<Case> cases{
        {"no cut", 0, {1, 2, 3, 4, 5}, false},
        {"after the first", 1, {1}, true},
        {"after the third", 3, {1, 2, 3}, true},
        {"after the last", 5, {1, 2, 3, 4, 5}, true},
        {"beyond what is sent", 9, {1, 2, 3, 4, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameServerPeer peer;
        peer.CutAfter(c.cut);
        auto client = std::make_unique<Client>(peer);
        ASSERT_TRUE(peer.WaitForConnections(1));
        for (std::uint8_t i = 1; i <= 5; ++i)
            peer.SendBinary(Bytes{i, 0});
        EXPECT_EQ(client->Read(c.ended ? 6 : 5), c.read);
        EXPECT_EQ(client->Ended(), c.ended);
        EXPECT_EQ(peer.HasCut(), c.ended);
        if (c.ended) {
            EXPECT_TRUE(peer.WaitForEnded(1));
        }
        EXPECT_EQ(SentWhenWritten(peer, c.read.size()), c.read.size());

        // A second connection gets everything: the cut happened once.
        Client again(peer);
        ASSERT_TRUE(peer.WaitForConnections(2));
        peer.SendBinary(Bytes{7, 0});
        peer.SendBinary(Bytes{8, 0});
        EXPECT_EQ(again.Read(2), (std::vector<int>{7, 8}));
    }
}

TEST(GameServerPeerCutTest, ACutTakenBackBeforeItFallsCutsNothing) {
    GameServerPeer peer;
    peer.CutAfter(2);
    peer.CutAfter(std::nullopt);
    Client client(peer);
    ASSERT_TRUE(peer.WaitForConnections(1));
    for (std::uint8_t i = 1; i <= 3; ++i)
        peer.SendBinary(Bytes{i, 0});
    EXPECT_EQ(client.Read(3), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(peer.HasCut());
    EXPECT_EQ(SentWhenWritten(peer, 3), 3u);
}

}  // namespace
