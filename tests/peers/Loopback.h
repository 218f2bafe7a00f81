#pragma once
// Listening sockets of the loopback peers: 127.0.0.1 only, on a port the system picks.
#include <boost/asio/ip/tcp.hpp>
#include <cstdint>

namespace TestPeers {

// Opens, binds and listens; answers the port.
inline std::uint16_t ListenOnLoopback(boost::asio::ip::tcp::acceptor& acceptor) {
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    return acceptor.local_endpoint().port();
}

}  // namespace TestPeers
