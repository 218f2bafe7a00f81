#pragma once
// What every loopback peer shares: a TCP acceptor on 127.0.0.1 at a port the system picks (or at a fixed
// one, for a sandbox that serves the client's default addresses), and the one thread that runs all of the
// peer's I/O.
//
// The constructor binds and listens, so the port is known (and connection attempts wait in the backlog)
// before Start hands accepted sockets to the peer. Everything the peer does with its sockets runs on the
// listener's thread; other threads post to Context(). The owning peer calls Stop first in its
// destructor: once Stop returns no handler runs, so the peer's own state can go. Sockets made on
// Context() must go before the listener does, so a peer declares its listener before them.
//
// An accept that fails (the process out of file descriptors, the system out of buffers) is counted and
// tried again a moment later: the connections waiting in the backlog are taken once the cause is gone.
// Only StopListening and Stop end the accepting.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

namespace TestPeers {

// Opens, binds and listens on port (0: one the system picks); answers the port. Throws
// boost::system::system_error when the port is taken.
inline std::uint16_t ListenOnLoopback(boost::asio::ip::tcp::acceptor& acceptor, std::uint16_t port = 0) {
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    return acceptor.local_endpoint().port();
}

class LoopbackListener {
public:
    using AcceptHandler = std::function<void(boost::asio::ip::tcp::socket)>;

    // Port 0: one the system picks. Throws boost::system::system_error when a fixed port is taken.
    explicit LoopbackListener(std::uint16_t port = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    // How long a failed accept waits before the next attempt.
    static constexpr std::chrono::milliseconds kAcceptRetry{50};

    std::uint16_t Port() const { return port_; }
    boost::asio::io_context& Context() { return ioc_; }
    // Accepts that failed so far (each tried again after kAcceptRetry). Any thread.
    std::size_t FailedAccepts() const { return failed_; }

    // Starts the thread; every accepted connection goes to onAccept there. Once.
    void Start(AcceptHandler onAccept);
    // Closes the acceptor: later connection attempts are refused by the operating system. Any thread.
    void StopListening();
    // Stops the thread and waits for it. Idempotent; the destructor calls it too.
    void Stop();

private:
    void Accept();

    boost::asio::io_context ioc_{1};
    boost::asio::ip::tcp::acceptor acceptor_{ioc_};
    boost::asio::steady_timer retry_{ioc_};
    std::atomic<std::size_t> failed_{0};
    std::uint16_t port_ = 0;
    AcceptHandler onAccept_;  // the listener's thread once started
    std::thread thread_;
};

}  // namespace TestPeers
