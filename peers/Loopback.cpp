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
        retry_.cancel();
    });
}

void LoopbackListener::Stop() {
    ioc_.stop();
    if (thread_.joinable())
        thread_.join();
}

void LoopbackListener::Accept() {
    acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
        if (!acceptor_.is_open() || ec == asio::error::operation_aborted)
            return;  // closed by StopListening or at shutdown
        if (ec) {
            // Out of descriptors, say: the connection stays in the backlog. Trying again at once would
            // spin on the same failure, and not trying again would leave the port deaf for good.
            ++failed_;
            retry_.expires_after(kAcceptRetry);
            retry_.async_wait([this](boost::system::error_code e) {
                if (!e)
                    Accept();
            });
            return;
        }
        onAccept_(std::move(socket));
        Accept();
    });
}

}  // namespace TestPeers
