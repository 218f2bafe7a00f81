/*
 * Checks CloudClient's two calls, posting a pin and fetching an image, against the HTTP peer of
 * the web fixture. Each test sets up a route, makes the call and steps frames until the request,
 * the callback or the expected warnings have arrived. The recorded requests show the body and
 * headers that were sent, while the log shows that failures end as warnings which do not contain
 * the token.
 */
#include "backend/net/CloudClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/backend/net/WebTestFixture.h"

namespace {

using Backend::Net::CloudClient;
using Platform::LogCapture;
using Platform::LogLevel;
using TestPeers::HttpPeerResponse;
using TestSupport::FramesAWhile;
using TestSupport::FramesUntil;

class CloudClientTest : public WebTesting::WebFixture {
protected:
    CloudClientTest() : cloud(Backend().AddComponent<CloudClient>()) {
        // Host and token are plain fields and must be set before the first call, which builds its
        // address and Authorization header from them.
        cloud.Host = peer.BaseUrl();
        cloud.AuthToken = "ticket-777";
    }
    CloudClient& cloud;
};

TEST_F(CloudClientTest, ConfirmPostsThePinAsACompactNumber) {
    peer.Route("POST", "/api/code/confirm", HttpPeerResponse::Json(200, ""));
    // Covers both signs, zero and the largest 32-bit value. The pin is written as a plain number,
    // so 42 is sent as 42 with no zeros in front.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {123456, R"({"Pin":123456})"},
        {0, R"({"Pin":0})"},
        {42, R"({"Pin":42})"},
        {-5, R"({"Pin":-5})"},
        {2147483647, R"({"Pin":2147483647})"},
    };
    for (const auto& [code, body] : cases) {
        SCOPED_TRACE(body);
        // Requests add up in the peer, so without this the wait for a count of 1 would not work
        // from the second case on.
        peer.ClearRequests();
        LogCapture log;
        cloud.ConfirmAuthCode(code);
        ASSERT_TRUE(FramesUntil([&] { return peer.RequestCount() == 1; }));
        const auto request = peer.LastRequest();
        EXPECT_EQ(request->Method, "POST");
        EXPECT_EQ(request->Target, "/api/code/confirm");
        EXPECT_EQ(request->Body, body);
        EXPECT_EQ(request->Header("Content-Type"), "application/json");
        EXPECT_EQ(request->Header("Accept"), "application/json");
        EXPECT_EQ(request->Header("Authorization"), "ticket-777");
        // The peer counts a request before the client has handled the answer. These frames give a
        // warning about that answer time to appear.
        FramesAWhile();
        // The empty answer is not looked at, so nothing complains about it.
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    }
}

TEST_F(CloudClientTest, SetUpImageArrivesAsBytes) {
    // The length is given because the text contains zero bytes; built from the literal alone, the
    // string would end after "BM6".
    const std::string bitmap("BM6\0\0\0", 6);
    peer.Route("GET", "/api/code/create", HttpPeerResponse::Text(200, bitmap, "image/bmp"));
    std::vector<std::uint8_t> got;
    bool done = false;
    cloud.GetAuthCode([&](const std::vector<std::uint8_t>& b) {
        got = b;
        done = true;
    });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    EXPECT_EQ(std::string(got.begin(), got.end()), bitmap);
    EXPECT_EQ(peer.LastRequest()->Header("Accept"), "image/bmp");
    EXPECT_EQ(peer.LastRequest()->HeaderCount("Content-Type"), 0u);
    EXPECT_EQ(peer.LastRequest()->Header("Authorization"), "ticket-777");
}

TEST_F(CloudClientTest, FailuresAreOnlyLogged) {
    peer.Route("GET", "/api/code/create", HttpPeerResponse::Text(401, "bad ticket"));
    peer.Route("POST", "/api/code/confirm", HttpPeerResponse::Text(400, "wrong pin"));
    LogCapture log;
    bool called = false;
    cloud.GetAuthCode([&](const std::vector<std::uint8_t>&) { called = true; });
    cloud.ConfirmAuthCode(1);
    // The two failures may be logged in either order, so the wait ends once both warnings are
    // there.
    ASSERT_TRUE(FramesUntil([&] {
        return log.Contains(LogLevel::Warning, "WebRequestError: bad ticket") &&
               log.Contains(LogLevel::Warning, "WebRequestError: wrong pin");
    }));
    EXPECT_FALSE(called);
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find("ticket-777"), std::string::npos) << line.Text;
}

}  // namespace
