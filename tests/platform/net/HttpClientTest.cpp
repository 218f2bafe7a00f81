/*
 * Sends requests through HttpClient to a scripted HTTP peer and checks both ends: the result the
 * caller gets and the request the peer recorded. A test first registers its routes, then sends,
 * then runs frames, because callbacks are delivered by the frame loop and not by the sending call.
 * Two table tests cover the kinds of outcome and the exact shape of requests. The later tests
 * cover the life of an operation: delivery order, cancelling, destroying the client, throwing
 * callbacks and polling.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"

namespace {

using namespace std::chrono_literals;
using Platform::Net::HttpClient;
using Platform::Net::HttpOperationPtr;
using Platform::Net::HttpRequest;
using Platform::Net::HttpResult;
using Platform::Net::HttpResultKind;
using Platform::Net::HttpResultKindName;
using TestPeers::HttpPeer;
using TestPeers::HttpPeerRequest;
using TestPeers::HttpPeerResponse;
using TestSupport::FramesUntil;
using TestSupport::RunFrames;

// A string_view carries its length, so zero bytes inside a std::string are copied too, while a
// plain literal ends at its first zero.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

class HttpClientTest : public ::testing::Test {
protected:
    // Sends, runs frames until the result is there and returns it.
    HttpResult Run(HttpRequest request) {
        // Empty until the callback has run, which tells "no result yet" apart from a result that
        // reports a failure.
        std::optional<HttpResult> delivered;
        auto op = client.Send(std::move(request), [&](const HttpResult& r) { delivered = r; });
        EXPECT_TRUE(FramesUntil([&] { return delivered.has_value(); })) << "no result in time";
        // The missing result is already recorded as a failure above. Returning an empty one lets
        // the caller's checks go on without reading an empty optional.
        if (!delivered)
            return {};
        // The handle and the callback are two views of one outcome: once the callback has run, the
        // operation must be done and hold the same kind.
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->Result().Kind, delivered->Kind);
        return *delivered;
    }

    // The peer is declared before the client, so the client is destroyed first and the peer is
    // still there while open transfers are dropped.
    HttpPeer peer;
    HttpClient client;
};

// ---- outcomes ---------------------------------------------------------------------------------------

struct OutcomeCase {
    std::string Name;
    std::function<HttpRequest(HttpPeer&)> Make;  // sets up routes, returns the request
    HttpResultKind Kind;
    // 0 when no HTTP answer was received, whether the request was refused locally, could not
    // connect or timed out.
    int Status;
    std::string Body;
    std::string ErrorPart;  // the error text contains this
};

// The kind says how far a request got. An answer of 2xx or an unfollowed 3xx is a Success; 4xx and
// 5xx are an OtherError that keeps status and page. No answer at all is a ConnectionError. A
// request the client refuses to send is an OtherError with status 0.
TEST_F(HttpClientTest, OutcomesHaveTheDocumentedKinds) {
    const std::vector<OutcomeCase> cases = {
        {"ok with body",
         [](HttpPeer& p) {
             p.Route("GET", "/hello", HttpPeerResponse::Text(200, "hello"));
             return HttpRequest::Get(p.Url("/hello"));
         },
         HttpResultKind::Success, 200, "hello", ""},
        {"no content",
         [](HttpPeer& p) {
             p.Route("GET", "/empty", HttpPeerResponse::Text(204, ""));
             return HttpRequest::Get(p.Url("/empty"));
         },
         HttpResultKind::Success, 204, "", ""},
        {"redirect is not followed by default",
         [](HttpPeer& p) {
             auto r = HttpPeerResponse::Text(302, "moved");
             // Another address than the peer's: if the client followed it, the result could not be
             // the 302 with the body "moved" that the case expects.
             r.Headers.emplace_back("Location", "http://127.0.0.2:1/elsewhere");
             p.Route("GET", "/moved", r);
             return HttpRequest::Get(p.Url("/moved"));
         },
         HttpResultKind::Success, 302, "moved", ""},
        {"not found keeps its page",
         [](HttpPeer& p) {
             p.Route("GET", "/missing", HttpPeerResponse::Text(404, "<h1>nothing here</h1>", "text/html"));
             return HttpRequest::Get(p.Url("/missing"));
         },
         HttpResultKind::OtherError, 404, "<h1>nothing here</h1>", "HTTP 404"},
        {"server error",
         [](HttpPeer& p) {
             p.Route("POST", "/fail", HttpPeerResponse::Json(500, R"({"error":"boom"})"));
             return HttpRequest::Post(p.Url("/fail"), "{}", "application/json");
         },
         HttpResultKind::OtherError, 500, R"({"error":"boom"})", "HTTP 500"},
        {"refused connection",
         [](HttpPeer&) {
             // Nothing listens on this port, so connecting fails at once. The expected error part
             // is the host, so the message has to say which address was refused.
             return HttpRequest::Get("http://127.0.0.1:" + std::to_string(TestPeers::ClosedLoopbackPort()) +
                                     "/");
         },
         HttpResultKind::ConnectionError, 0, "", "127.0.0.1"},
        {"time-out while the server stays silent",
         [](HttpPeer& p) {
             HttpPeerResponse r;
             r.NeverAnswer = true;
             p.Route("GET", "/silent", r);
             return HttpRequest::Get(p.Url("/silent")).WithTimeout(300ms);
         },
         HttpResultKind::ConnectionError, 0, "", "timed out"},
        {"closed without an answer",
         [](HttpPeer& p) {
             HttpPeerResponse r;
             r.CloseWithoutAnswer = true;
             p.Route("GET", "/hangup", r);
             return HttpRequest::Get(p.Url("/hangup"));
         },
         HttpResultKind::ConnectionError, 0, "", "Empty reply"},
        {"slow answer within the time-out",
         [](HttpPeer& p) {
             auto r = HttpPeerResponse::Text(200, "late");
             // The delay is far below the request's own 3000 ms, so a slow answer must not be
             // mistaken for a silent server.
             r.Delay = 100ms;
             p.Route("GET", "/slow", r);
             return HttpRequest::Get(p.Url("/slow")).WithTimeout(3000ms);
         },
         HttpResultKind::Success, 200, "late", ""},
        {"answer above the size limit",
         [](HttpPeer& p) {
             // 4096 bytes against a limit of 1000. The status has arrived by then and stays 200,
             // but the body is dropped whole and not cut to its first 1000 bytes.
             p.Route("GET", "/big", HttpPeerResponse::Text(200, std::string(4096, 'x')));
             auto r = HttpRequest::Get(p.Url("/big"));
             r.MaxResponseBytes = 1000;
             return r;
         },
         HttpResultKind::OtherError, 200, "", "larger than 1000 bytes"},
        {"file address is refused", [](HttpPeer&) { return HttpRequest::Get("file:///etc/hostname"); },
         HttpResultKind::OtherError, 0, "", "not supported"},
        {"other protocol is refused", [](HttpPeer&) { return HttpRequest::Get("ftp://127.0.0.1:21/"); },
         HttpResultKind::OtherError, 0, "", "not supported"},
        {"malformed address", [](HttpPeer&) { return HttpRequest::Get("http://[::1"); },
         HttpResultKind::OtherError, 0, "", "URL"},
        {"GET with a body",
         [](HttpPeer& p) {
             // The address is valid and has a route from the first case, so the body is the only
             // reason for refusing this request.
             auto r = HttpRequest::Get(p.Url("/hello"));
             r.Body = Bytes("data");
             return r;
         },
         HttpResultKind::OtherError, 0, "", "cannot carry a body"},
        {"header value that would split the header",
         [](HttpPeer& p) { return HttpRequest::Get(p.Url("/hello")).WithHeader("X-Note", "a\r\nX-Evil: 1"); },
         HttpResultKind::OtherError, 0, "", "invalid value for request header X-Note"},
        {"header name that is not a token",
         [](HttpPeer& p) { return HttpRequest::Get(p.Url("/hello")).WithHeader("Bad Name", "v"); },
         HttpResultKind::OtherError, 0, "", "invalid request header name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        peer.ClearRequests();
        const HttpResult r = Run(c.Make(peer));
        EXPECT_EQ(r.Kind, c.Kind) << HttpResultKindName(r.Kind) << " " << r.Error;
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.Text(), c.Body);
        // Failing is not being aborted: the flag stays false even after a time-out or a dropped
        // connection, and is expected only after Cancel or the end of the client.
        EXPECT_FALSE(r.Aborted);
        // Searching for an empty string succeeds in any text, so a case without an error part
        // needs this stricter check that there is no error at all.
        if (c.ErrorPart.empty()) {
            EXPECT_EQ(r.Error, "");
        } else {
            EXPECT_NE(r.Error.find(c.ErrorPart), std::string::npos) << r.Error;
        }
    }
    // Requests refused before sending never reached the server.
    for (const auto& seen : peer.Requests())
        EXPECT_NE(seen.Path, "/hello") << "a refused request was sent";
}

// ---- what the server sees ---------------------------------------------------------------------------

struct ShapeCase {
    std::string Name;
    HttpRequest Request;  // the address is a target on the peer
    std::string Method;
    std::string Target;
    std::vector<std::pair<std::string, std::string>> Present;  // exactly these values
    // Headers that must not be sent. Expect is listed because a client that sends "Expect:
    // 100-continue" may hold its body back until the server agrees, which costs an extra round
    // trip.
    std::vector<std::string> Absent;
    std::string Body;
};

TEST_F(HttpClientTest, SendsExactlyWhatWasAsked) {
    // The length is given because the first byte is zero: without it the string would be empty.
    // The bytes include a line break, quotes and values that are not valid UTF-8, and must pass
    // unchanged.
    std::string binary("\x00\x01\xff\r\n\x7f{\"}", 9);
    // 2 MiB + 3 = 2097155 bytes, large enough to be sent in many pieces and not a round size.
    std::string large(2 * 1024 * 1024 + 3, 'a');
    // Every seventh byte gets a value from 0 to 250, for example 7 at index 7 and 1 at index 252.
    // The pattern repeats only after 7 x 251 = 1757 bytes, so a block of 4096 bytes that is lost
    // or moved shows up in the comparison.
    for (std::size_t i = 0; i < large.size(); i += 7)
        large[i] = static_cast<char>(i % 251);

    // Content-Length counts the bytes of the body: {"Pin":123456} has 14, and the empty POST must
    // still announce 0.
    std::vector<ShapeCase> cases = {
        {"JSON GET without a ticket",
         HttpRequest::Get("/configs")
             .WithHeader("Content-Type", "application/json")
             .WithHeader("Accept", "application/json"),
         "GET",
         "/configs",
         {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
         {"Authorization", "Expect"},
         ""},
        {"GET with a bare ticket and a query",
         HttpRequest::Get("/api/code/create?size=225")
             .WithHeader("Accept", "image/bmp")
             .WithHeader("Authorization", "T0K3N-abc"),
         "GET",
         "/api/code/create?size=225",
         {{"Accept", "image/bmp"}, {"Authorization", "T0K3N-abc"}},
         {"Content-Type"},
         ""},
        {"compact JSON POST",
         HttpRequest::Post("/api/code/confirm", R"({"Pin":123456})", "application/json")
             .WithHeader("Accept", "application/json"),
         "POST",
         "/api/code/confirm",
         {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"Content-Length", "14"}},
         {"Expect", "Authorization"},
         R"({"Pin":123456})"},
        {"binary POST without a content type",
         HttpRequest::Post("/raw", binary, ""),
         "POST",
         "/raw",
         {{"Content-Length", "9"}},
         {"Content-Type"},
         binary},
        {"empty POST",
         HttpRequest::Post("/raw", "", "text/plain"),
         "POST",
         "/raw",
         {{"Content-Length", "0"}, {"Content-Type", "text/plain"}},
         {},
         ""},
        {"large POST goes in one go",
         HttpRequest::Post("/raw", large, "application/octet-stream"),
         "POST",
         "/raw",
         {{"Content-Type", "application/octet-stream"}},
         {"Expect"},
         large},
        {"content type given as a header wins",
         HttpRequest::Post("/raw", "x", "text/plain").WithHeader("Content-Type", "application/x-custom"),
         "POST",
         "/raw",
         {{"Content-Type", "application/x-custom"}},
         {},
         "x"},
        {"header with an empty value",
         HttpRequest::Get("/configs").WithHeader("X-Empty", ""),
         "GET",
         "/configs",
         {{"X-Empty", ""}},
         {},
         ""},
    };
    peer.Route("", "/configs", HttpPeerResponse::Text(200, "ok"));
    // Registered without the query, yet it has to serve /api/code/create?size=225. The target with
    // its query is compared further down.
    peer.Route("", "/api/code/create", HttpPeerResponse::Text(200, "ok"));
    peer.Route("", "/api/code/confirm", HttpPeerResponse::Text(200, "ok"));
    peer.Route("", "/raw", HttpPeerResponse::Text(200, "ok"));
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        peer.ClearRequests();
        // Overwrites the target in the table with the peer's full address, which is why the loop
        // takes its cases by non-const reference. The bare target to compare with is kept in
        // c.Target.
        c.Request.Url = peer.Url(c.Request.Url);
        const HttpResult r = Run(c.Request);
        EXPECT_EQ(r.Kind, HttpResultKind::Success) << r.Error;
        // Exactly one request, so nothing was retried. It is an assertion because the next line
        // dereferences the last request and needs one to be there.
        ASSERT_EQ(peer.RequestCount(), 1u);
        const HttpPeerRequest seen = *peer.LastRequest();
        EXPECT_EQ(seen.Method, c.Method);
        EXPECT_EQ(seen.Target, c.Target);
        for (const auto& [name, value] : c.Present) {
            // Counting catches a header sent twice. A Content-Type set with WithHeader has to
            // replace the type passed to Post, not join it.
            EXPECT_EQ(seen.HeaderCount(name), 1u) << name;
            // The placeholder keeps a missing header apart from one with an empty value, which is
            // the point of the X-Empty case.
            EXPECT_EQ(seen.Header(name).value_or("<absent>"), value) << name;
        }
        for (const auto& name : c.Absent)
            EXPECT_FALSE(seen.Header(name).has_value()) << name;
        EXPECT_EQ(seen.Body.size(), c.Body.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 2 MB each.
        // The size check before it gives the useful detail.
        EXPECT_TRUE(seen.Body == c.Body) << "body changed on the way";
    }
}

TEST_F(HttpClientTest, ResponseBytesAndHeadersArriveAsSent) {
    // Ten bytes with zeros and a line break inside, so the length is explicit here as well.
    // Handling the body as text anywhere on the way would cut or alter it.
    std::string image("BM\x00\x00\xff\xfe\r\n\x00z", 10);
    auto answer = HttpPeerResponse::Text(200, image, "image/bmp");
    answer.Headers.emplace_back("X-Served-By", "peer");
    peer.Route("GET", "/img", answer);
    const HttpResult r = Run(HttpRequest::Get(peer.Url("/img")));
    ASSERT_EQ(r.Kind, HttpResultKind::Success) << r.Error;
    EXPECT_EQ(r.Body, std::vector<std::uint8_t>(image.begin(), image.end()));
    // Asked for in lower case on purpose: HTTP header names do not depend on case, so the lookup
    // must not either.
    EXPECT_EQ(Platform::Net::FindHeader(r.Headers, "content-type"), "image/bmp");
    EXPECT_EQ(Platform::Net::FindHeader(r.Headers, "X-Served-By"), "peer");
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyWhenAsked) {
    auto moved = HttpPeerResponse::Text(301, "");
    moved.Headers.emplace_back("Location", peer.Url("/target"));
    peer.Route("GET", "/old", moved);
    peer.Route("GET", "/target", HttpPeerResponse::Text(200, "arrived"));
    auto request = HttpRequest::Get(peer.Url("/old"));
    // Has to be set for each request that should follow. Without it the result would be the 301
    // itself, as with the 302 in the outcome table.
    request.FollowRedirects = true;
    const HttpResult r = Run(request);
    EXPECT_EQ(r.Kind, HttpResultKind::Success) << r.Error;
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Text(), "arrived");
    EXPECT_EQ(Platform::Net::FindHeader(r.Headers, "Location"), std::nullopt)
        << "headers of the final answer only";
}

// ---- lifecycle --------------------------------------------------------------------------------------

HttpPeerResponse Silent() {
    // The peer takes the request and never answers, so the transfer stays open until the test ends
    // it.
    HttpPeerResponse r;
    r.NeverAnswer = true;
    return r;
}

TEST_F(HttpClientTest, ResultsNeverArriveInsideSend) {
    bool called = false;
    // The scheme is refused without any network traffic, so the outcome is known straight away.
    // Even then the callback must wait for a frame, so that callers can store the returned handle
    // before it runs.
    auto op = client.Send(HttpRequest::Get("ftp://127.0.0.1/"), [&](const HttpResult&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Result().Kind, HttpResultKind::InProgress);
    // One frame is enough because there is no transfer to wait for.
    RunFrames(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(op->IsDone());
}

TEST_F(HttpClientTest, ResultsArriveInTheOrderTransfersFinish) {
    // Delays of 400, 0 and 200 ms make the finishing order b, c, a, which differs from the sending
    // order a, b, c. Each answer's body is its own path, so the collected texts show the order.
    for (auto [path, delay] : {std::pair{"/a", 400}, {"/b", 0}, {"/c", 200}}) {
        auto r = HttpPeerResponse::Text(200, path);
        r.Delay = std::chrono::milliseconds(delay);
        peer.Route("GET", path, r);
    }
    std::vector<std::string> order;
    for (const char* path : {"/a", "/b", "/c"}) {
        client.Get(peer.Url(path), [&order](const HttpResult& r) { order.push_back(r.Text()); });
    }
    // No frame has run yet, so all three still count as active, however quickly the peer answers.
    EXPECT_EQ(client.ActiveCount(), 3u);
    ASSERT_TRUE(FramesUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"/b", "/c", "/a"}));
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    peer.Route("GET", "/silent", Silent());
    peer.Route("GET", "/ok", HttpPeerResponse::Text(200, "ok"));
    bool cancelledCalled = false;
    bool otherDone = false;
    auto op = client.Get(peer.Url("/silent"), [&](const HttpResult&) { cancelledCalled = true; });
    // Waits until the peer has seen the request, so the cancel hits a transfer in flight and not
    // one that is yet to be sent.
    ASSERT_TRUE(FramesUntil([&] { return peer.RequestCount() == 1; }));
    // Takes effect at once: the operation is done and marked as aborted before another frame runs.
    op->Cancel();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Result().Aborted);
    EXPECT_EQ(op->Result().Kind, HttpResultKind::OtherError);
    EXPECT_EQ(op->Result().Error, "Request aborted");
    // Besides showing that the client still works, this request makes frames pass in which a stray
    // callback of the cancelled one would show.
    client.Get(peer.Url("/ok"), [&](const HttpResult&) { otherDone = true; });
    ASSERT_TRUE(FramesUntil([&] { return otherDone; }));
    EXPECT_FALSE(cancelledCalled);
    op->Cancel();  // a second cancel changes nothing
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, CancelFromAnotherCallbackOfTheSameFrame) {
    // Both answers are ready together; whichever callback runs first cancels the other.
    peer.Route("GET", "/x", HttpPeerResponse::Text(200, "x"));
    int calls = 0;
    // Both handles are declared up front because each callback captures the other one by
    // reference. Callbacks wait for a frame, so second is assigned before the first callback can
    // use it.
    HttpOperationPtr first, second;
    first = client.Get(peer.Url("/x"), [&](const HttpResult&) {
        ++calls;
        second->Cancel();
    });
    second = client.Get(peer.Url("/x"), [&](const HttpResult&) {
        ++calls;
        first->Cancel();
    });
    // One operation ends by delivery and the other by being cancelled; both must report that they
    // are done.
    ASSERT_TRUE(FramesUntil([&] { return first->IsDone() && second->IsDone(); }));
    // Gives a callback that was already queued for the cancelled operation the chance to run and
    // push the count to 2.
    RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsWithoutCallbacks) {
    peer.Route("GET", "/silent", Silent());
    // A client of its own, so the test can destroy it while the fixture's client stays as it is.
    auto local = std::make_unique<HttpClient>();
    bool called = false;
    auto op = local->Get(peer.Url("/silent"), [&](const HttpResult&) { called = true; });
    ASSERT_TRUE(FramesUntil([&] { return peer.RequestCount() == 1; }));
    // The operation handle outlives the client. The destructor has to settle it as aborted, or
    // code polling IsDone would never finish.
    local.reset();
    RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(op->IsDone()) << "an awaiting routine must not wait forever";
    EXPECT_TRUE(op->Result().Aborted);
    op->Cancel();  // the client is gone: harmless
}

TEST_F(HttpClientTest, CallbackMayDestroyItsClientOrSendAgain) {
    peer.Route("GET", "/x", HttpPeerResponse::Text(200, "x"));
    peer.Route("GET", "/silent", Silent());
    auto local = std::make_unique<HttpClient>();
    bool secondCalled = false;
    bool chainedDone = false;
    // The outer request belongs to the local client and the chained one to the fixture's client,
    // so the chained one survives when the local client is destroyed in the middle of its own
    // callback.
    local->Get(peer.Url("/x"), [&](const HttpResult&) {
        // A new request from inside a callback runs normally ...
        client.Get(peer.Url("/x"), [&](const HttpResult&) { chainedDone = true; });
        // ... and the client that is calling back may go away.
        local.reset();
    });
    // A second transfer on the client that is about to go. The client still exists at this point,
    // as the callback above cannot run before the next frame.
    auto pending = local->Get(peer.Url("/silent"), [&](const HttpResult&) { secondCalled = true; });
    ASSERT_TRUE(FramesUntil([&] { return chainedDone; }));
    EXPECT_FALSE(local);
    EXPECT_FALSE(secondCalled);
    EXPECT_TRUE(pending->Result().Aborted);
}

TEST_F(HttpClientTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    peer.Route("GET", "/x", HttpPeerResponse::Text(200, "x"));
    // Created before any request is sent, so it sees what is logged while the callbacks run.
    Platform::LogCapture capture;
    bool secondDone = false;
    client.Get(peer.Url("/x"), [](const HttpResult&) { throw std::runtime_error("bad handler"); });
    client.Get(peer.Url("/x"), [&](const HttpResult&) { secondDone = true; });
    // The two transfers may finish in either order: wait for both.
    ASSERT_TRUE(FramesUntil([&] { return secondDone && client.ActiveCount() == 0; }));
    // The exception must not leave the frame loop. Its text ends up in an error line, so the
    // failure can still be traced.
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "bad handler"));
}

TEST_F(HttpClientTest, HeadersAreNeverLogged) {
    // Status 500 makes even the well-formed request end as a failure, so the check covers what is
    // logged about failures too.
    peer.Route("GET", "/x", HttpPeerResponse::Text(500, "x"));
    Platform::LogCapture capture;
    const std::string ticket = "SECRET-TICKET-9f8e7d";
    Run(HttpRequest::Get(peer.Url("/x")).WithHeader("Authorization", ticket));
    // The line break makes the value invalid, so the request is refused. The complaint may name
    // the header but must not quote its value.
    Run(HttpRequest::Get(peer.Url("/x")).WithHeader("X-Authorization", ticket + "\n"));
    // Makes sure that a failing callback is among the events captured as well.
    client.Get(peer.Url("/x"), [](const HttpResult&) { throw std::runtime_error("handler failed"); });
    FramesUntil([&] { return client.ActiveCount() == 0; });
    for (const auto& line : capture.Lines())
        EXPECT_EQ(line.Text.find(ticket), std::string::npos) << line.Text;
}

TEST_F(HttpClientTest, OperationCanBePolledWithoutACallback) {
    peer.Route("GET", "/x", HttpPeerResponse::Text(200, "polled"));
    // Without a callback the handle is the only way to the result, so it has to be kept and polled
    // while frames run.
    auto op = client.Get(peer.Url("/x"));
    ASSERT_TRUE(FramesUntil([&] { return op->IsDone(); }));
    EXPECT_TRUE(op->Result().Succeeded());
    EXPECT_EQ(op->Result().Text(), "polled");
    EXPECT_EQ(op->Url(), peer.Url("/x"));
}

}  // namespace
