#include "peers/Loopback.h"

#include <boost/asio/post.hpp>
#include <utility>

namespace TestPeers {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

LoopbackListener::LoopbackListener(std::uint16_t port) : port_(ListenOnLoopback(acceptor_, port)) {}

LoopbackListener::~LoopbackListener() {
    Stop();
}

void LoopbackListener::Start(AcceptHandler onAccept) {
    onAccept_ = std::move(onAccept);
    Accept();
    thread_ = std::thread([this] { ioc_.run(); });
}

void LoopbackListener::StopListening() {
    asio::post(ioc_, [this] {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
    });
}

void LoopbackListener::Stop() {
    ioc_.stop();
    if (thread_.joinable())
        thread_.join();
}

void LoopbackListener::Accept() {
    acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
        if (ec)
            return;  // closed by StopListening or at shutdown
        onAccept_(std::move(socket));
        Accept();
    });
}

}  // namespace TestPeers
