#pragma once
// Test helper: one HTTP/1.1 exchange with a loopback peer over a blocking socket, as a hostile or careless
// client would make it (any body, any headers), with a receive deadline so that a peer that never
// answers fails the test instead of hanging it.
#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ToolsTest {

struct RawReply {
    int Status = 0;  // 0: the connection ended without an answer
    std::string Body;
};

class RawHttp {
public:
    explicit RawHttp(std::uint16_t port) : socket_(ioc_) {
        socket_.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        timeval deadline{5, 0};
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &deadline, sizeof deadline);
    }

    RawReply Send(const std::string& method, const std::string& target, std::string body = {},
                  const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        namespace http = boost::beast::http;
        http::request<http::string_body> request(http::string_to_verb(method), target, 11);
        request.set(http::field::host, "127.0.0.1");
        for (const auto& [name, value] : headers)
            request.set(name, value);
        request.body() = std::move(body);
        request.prepare_payload();
        boost::system::error_code ec;
        http::write(socket_, request, ec);
        if (ec)
            return {};
        http::response<http::string_body> response;
        http::read(socket_, buffer_, response, ec);
        if (ec)
            return {};
        return {static_cast<int>(response.result_int()), response.body()};
    }

    // True when the peer closes the connection (within the receive deadline) without being asked.
    bool ClosedByPeer() {
        char byte;
        boost::system::error_code ec;
        socket_.read_some(boost::asio::buffer(&byte, 1), ec);
        return ec == boost::asio::error::eof || ec == boost::asio::error::connection_reset;
    }

private:
    boost::asio::io_context ioc_;
    boost::asio::ip::tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
};

}  // namespace ToolsTest
