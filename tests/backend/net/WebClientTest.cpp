/*
 * Drives a WebClient component against an HTTP peer running inside the test and checks both sides:
 * what the peer received, and what reached the callbacks and the log. The fixture points the
 * client at the peer, and its recorder callbacks append to vectors that the tests read back. A
 * typical test sets a route, starts a request, runs frames until a callback has fired or the peer
 * has seen the request, then asserts. Because results build up in the fixture, tests that loop
 * over cases clear what the next wait depends on. Failure texts carry one of two prefixes:
 * "WebRequestError: " when the request itself fails and "ResponseError: " when the answer does not
 * decode.
 */
#include "backend/net/WebClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/backend/net/WebTestFixture.h"

namespace {

using Backend::Net::WebClient;
using Platform::LogCapture;
using Platform::LogLevel;
using TestPeers::HttpPeerRequest;
using TestPeers::HttpPeerResponse;
using TestSupport::FramesAWhile;
using TestSupport::FramesUntil;

// The record that the typed requests send and decode. The two free functions below sit in the same
// namespace so that nlohmann::json finds them by argument-dependent lookup.
struct Greeting {
    std::string Text;
    int Count = 0;
};
// at() throws when a member is absent and get_to() throws when the type does not fit. The
// decoding-failure cases further down depend on both, so a lenient lookup such as value() would
// make them pass as successes.
void from_json(const nlohmann::json& j, Greeting& g) {
    j.at("Text").get_to(g.Text);
    j.at("Count").get_to(g.Count);
}
void to_json(nlohmann::json& j, const Greeting& g) {
    j = nlohmann::json{{"Text", g.Text}, {"Count", g.Count}};
}

// The headers the client chose; those the transfer adds on its own are left out.
std::map<std::string, std::string> ChosenHeaders(const HttpPeerRequest& request) {
    // Names keep the spelling they arrived with, so comparing against this map is case-sensitive.
    // A name sent twice in the same spelling collapses to one entry, which is why the header test
    // also counts Authorization separately.
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : request.Headers) {
        std::string lower = name;
        // The lower-case copy serves only the comparison below. Taking unsigned char matters
        // because std::tolower is undefined for negative values, which a plain char may hold.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower == "host" || lower == "content-length")
            continue;
        out[name] = value;
    }
    return out;
}

class WebClientTest : public WebTesting::WebFixture {
protected:
    // The base class is constructed first, so the peer already has an address when the client's
    // Host is set here.
    WebClientTest() : client(Backend().AddComponent<WebClient>()) { client.Host = peer.BaseUrl(); }

    // Callbacks that record what arrived.
    WebClient::ErrorCallback RecordError() {
        // The lambda captures the fixture, so the recorded vectors live as long as the test, not
        // just as long as the call that started the request.
        return [this](const std::string& text) { errors.push_back(text); };
    }
    WebClient::SuccessCallback<Greeting> RecordGreeting() {
        return [this](const Greeting& g) { greetings.push_back(g); };
    }
    // True once anything at all has been recorded, whether success or failure. A leftover entry
    // from an earlier request makes it true at once, so clear the vectors before waiting for a
    // second one.
    bool Finished() const { return !errors.empty() || !greetings.empty() || !images.empty(); }

    WebClient& client;
    std::vector<std::string> errors;
    std::vector<Greeting> greetings;
    std::vector<WebClient::Bytes> images;
};

TEST_F(WebClientTest, EachRequestKindCarriesExactlyItsHeaders) {
    using Headers = std::map<std::string, std::string>;
    // Method selects the client call, not the HTTP verb: "IMAGE" stands for GetImage, which the
    // peer sees as a GET.
    struct Case {
        const char* Name;
        std::optional<std::string> Ticket;
        std::string Method;
        Headers Expected;
    };
    const std::vector<Case> cases = {
        {"get without ticket", std::nullopt, "GET",
         Headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}}},
        {"get with ticket", "T1CKET-abc", "GET",
         Headers{{"Content-Type", "application/json"},
                 {"Accept", "application/json"},
                 {"Authorization", "T1CKET-abc"}}},
        {"post without ticket", std::nullopt, "POST",
         Headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}}},
        {"post with ticket", "T1CKET-abc", "POST",
         Headers{{"Content-Type", "application/json"},
                 {"Accept", "application/json"},
                 {"Authorization", "T1CKET-abc"}}},
        {"image without ticket", std::nullopt, "IMAGE", Headers{{"Accept", "image/bmp"}}},
        {"image with ticket", "T1CKET-abc", "IMAGE",
         Headers{{"Accept", "image/bmp"}, {"Authorization", "T1CKET-abc"}}},
    };
    peer.Route("", "/x", HttpPeerResponse::Json(200, R"({"Text":"hi","Count":1})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops the requests of the previous case, so that LastRequest() below can only return the
        // one made by this case.
        peer.ClearRequests();
        client.AuthToken = c.Ticket;
        bool done = false;
        // Generic because Get and Post hand over a Greeting while GetImage hands over bytes.
        // Success and error both count as done, since this test judges only the request and not
        // how the answer was taken.
        auto onDone = [&](const auto&) { done = true; };
        auto onError = [&](const std::string&) { done = true; };
        if (c.Method == "GET")
            client.Get<Greeting>("/x", onDone, onError);
        else if (c.Method == "POST")
            client.Post<Greeting>("/x", Greeting{"a", 1}, onDone, onError);
        else
            client.GetImage("/x", onDone, onError);
        ASSERT_TRUE(FramesUntil([&] { return done; }));
        const auto request = peer.LastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->Method, c.Method == "POST" ? "POST" : "GET");
        EXPECT_EQ(ChosenHeaders(*request), c.Expected);
        // Catches a ticket header sent twice, which the map comparison above could not see.
        EXPECT_EQ(request->HeaderCount("Authorization"), c.Ticket ? 1u : 0u);
    }
}

TEST_F(WebClientTest, GetDecodesTheBodyIntoTheRecord) {
    peer.Route("GET", "/greeting", HttpPeerResponse::Json(200, R"({"Text":"héllo","Count":3})"));
    client.Get<Greeting>("/greeting", RecordGreeting(), RecordError());
    ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_EQ(greetings[0].Text, "héllo");
    EXPECT_EQ(greetings[0].Count, 3);
    EXPECT_TRUE(errors.empty());
    // The target the peer saw is the bare path, with neither host nor scheme in it.
    EXPECT_EQ(peer.LastRequest()->Target, "/greeting");
}

TEST_F(WebClientTest, PostSendsCompactJsonAndDecodesTheAnswer) {
    // The route answers with the request's own body, so the record makes a full round trip through
    // to_json and from_json.
    peer.Route("POST", "/echo", [](const HttpPeerRequest& r) { return HttpPeerResponse::Json(200, r.Body); });
    client.Post<Greeting>("/echo", Greeting{"a b", -7}, RecordGreeting(), RecordError());
    ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
    // nlohmann::json keeps object members sorted by key, so Count comes before Text although
    // to_json lists Text first. The text is compared exactly, so added spaces or indentation would
    // fail here.
    EXPECT_EQ(peer.LastRequest()->Body, R"({"Count":-7,"Text":"a b"})");
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_EQ(greetings[0].Count, -7);
}

TEST_F(WebClientTest, PostToAnotherHostIgnoresTheClientsHost) {
    TestPeers::HttpPeer other;
    other.Route("POST", "/p", HttpPeerResponse::Json(200, R"({"Text":"other","Count":0})"));
    client.Post<Greeting>(other.BaseUrl(), "/p", Greeting{}, RecordGreeting(), RecordError());
    ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_EQ(greetings[0].Text, "other");
    // The fixture's peer is still the client's Host, so a count of zero shows that the address
    // passed to Post replaced it.
    EXPECT_EQ(peer.RequestCount(), 0u);
}

TEST_F(WebClientTest, GetImageHandsOverTheRawBytes) {
    // The explicit length is needed because the third byte is zero: without it the string would
    // end after "BM" and the test would no longer cover binary data.
    const std::string bitmap("BM\0\x01\xff\x7f", 6);
    peer.Route("GET", "/img", HttpPeerResponse::Text(200, bitmap, "image/bmp"));
    client.GetImage(
        "/img", [&](const WebClient::Bytes& b) { images.push_back(b); }, RecordError());
    ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(std::string(images[0].begin(), images[0].end()), bitmap);
}

TEST_F(WebClientTest, FailuresGiveTheFixedTextLoggedOnceAsWarning) {
    peer.Route("GET", "/missing", HttpPeerResponse::Text(404, "page not found here"));
    peer.Route("GET", "/empty500", HttpPeerResponse::Text(500, ""));
    struct Case {
        const char* Name;
        std::string Host;
        std::string Path;
        std::optional<std::string> Exact;  // else: the prefix and a non-empty reason
    };
    const std::vector<Case> cases = {
        {"404 with a body", peer.BaseUrl(), "/missing", "WebRequestError: page not found here"},
        {"error status without a body", peer.BaseUrl(), "/empty500", "WebRequestError: HTTP 500"},
        {"connection refused", "http://127.0.0.1:" + std::to_string(TestPeers::ClosedLoopbackPort()), "/x",
         std::nullopt},
        {"not an address", "nonsense", "/x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        errors.clear();
        // Created anew for each case and before the request starts, so the count below sees this
        // case's warnings only.
        LogCapture log;
        client.Host = c.Host;
        client.Get<Greeting>(c.Path, RecordGreeting(), RecordError());
        ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(greetings.empty());
        if (c.Exact) {
            EXPECT_EQ(errors[0], *c.Exact);
        } else {
            // rfind with position 0 can match only at the start, which makes it a prefix test. The
            // reason after the prefix comes from the transfer and varies, so it is only required
            // to be non-empty.
            ASSERT_EQ(errors[0].rfind("WebRequestError: ", 0), 0u) << errors[0];
            EXPECT_GT(errors[0].size(), std::string("WebRequestError: ").size());
        }
        const auto warnings = log.Texts(LogLevel::Warning);
        // Counts the warnings equal to the text given to the callback, so the log and the caller
        // must receive the same words, and the log must hold them once.
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), errors[0]), 1) << errors[0];
    }
}

TEST_F(WebClientTest, ConnectionErrorCarriesTheTransfersOwnText) {
    client.Host = "http://127.0.0.1:" + std::to_string(TestPeers::ClosedLoopbackPort());
    Platform::Net::HttpClient direct;
    std::optional<Platform::Net::HttpResult> raw;
    // The same address is requested directly, without WebClient, to obtain the transfer's own
    // error text as the reference.
    direct.Get(client.Host + "/x", [&](const Platform::Net::HttpResult& r) { raw = r; });
    client.Get<Greeting>("/x", RecordGreeting(), RecordError());
    // The two transfers run side by side and may end in either order, so both results are awaited.
    ASSERT_TRUE(FramesUntil([&] { return Finished() && raw; }));
    ASSERT_EQ(raw->Kind, Platform::Net::HttpResultKind::ConnectionError);
    ASSERT_EQ(errors.size(), 1u);
    // Both transfers fail alike, but the facility's text carries its own timing ("after 0 ms"), which may
    // differ between the two by a millisecond: compare with the digits set aside.
    const auto withoutDigits = [](std::string text) {
        // "after 0 ms" and "after 1 ms" both become "after  ms". Other digits, such as a port
        // number, vanish from both sides too, so this comparison says nothing about them.
        std::erase_if(text, [](char c) { return c >= '0' && c <= '9'; });
        return text;
    };
    ASSERT_EQ(errors[0].rfind("WebRequestError: ", 0), 0u) << errors[0];
    EXPECT_EQ(withoutDigits(errors[0]), withoutDigits("WebRequestError: " + raw->Error));
}

TEST_F(WebClientTest, AbsentCallbacksAreSkipped) {
    peer.Route("GET", "/ok", HttpPeerResponse::Json(200, R"({"Text":"x","Count":1})"));
    LogCapture log;
    // Empty braces give empty std::function-like callbacks. Calling one would throw, so the client
    // has to check before it delivers, on success as well as on failure.
    client.Get<Greeting>("/ok", {}, {});
    client.Get<Greeting>("/missing", {}, {});
    client.GetImage("/ok", {}, {});
    ASSERT_TRUE(
        FramesUntil([&] { return peer.RequestCount() == 3 && log.Contains(LogLevel::Warning, "no route"); }));
    // The extra frames leave time for a second warning to turn up. The one expected comes from the
    // path that has no route.
    FramesAWhile();
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(WebClientTest, BodyThatDoesNotDecodeIsAResponseErrorAfterTheWarning) {
    struct Case {
        const char* Name;
        HttpPeerResponse Answer;
        const char* Reason;  // part of the reason
    };
    auto redirect = HttpPeerResponse::Text(302, "");
    // The redirect must not be followed: its own empty body is decoded and reported as not JSON.
    // Following it would lead to a path without a route and hence to a "WebRequestError: " text
    // instead.
    redirect.Headers.push_back({"Location", "/elsewhere"});
    const std::vector<Case> cases = {
        {"not JSON", HttpPeerResponse::Json(200, "not json"), "not JSON"},
        {"a member missing", HttpPeerResponse::Json(200, R"({"Text":"x"})"), "Count"},
        {"a member of the wrong type", HttpPeerResponse::Json(200, R"({"Text":1,"Count":1})"), "string"},
        {"an empty body", HttpPeerResponse::Json(200, ""), "not JSON"},
        {"a truncated body", HttpPeerResponse::Json(200, R"({"Text":"x","Cou)"), "not JSON"},
        {"a redirect's empty body", redirect, "not JSON"},
        {"too deep", HttpPeerResponse::Json(200, std::string(100'000, '[') + std::string(100'000, ']')),
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Sets the answer for the same path again, so each case relies on the newest route
        // replacing the previous one.
        peer.Route("GET", "/bad", c.Answer);
        errors.clear();
        LogCapture log;
        client.Get<Greeting>("/bad", RecordGreeting(), RecordError());
        ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
        // Finished() turns true at the first callback. Running on lets a second callback or
        // warning arrive, which the exact counts below would then catch.
        FramesAWhile();
        EXPECT_TRUE(greetings.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("ResponseError: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.Reason), std::string::npos) << errors[0];
        const auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        const std::string warning = "Response of " + peer.BaseUrl() + "/bad is not the expected JSON: ";
        EXPECT_EQ(warnings[0].rfind(warning, 0), 0u) << warnings[0];
    }
}

TEST_F(WebClientTest, JsonValuesAreTakenWithinTheDepthLimit) {
    // The raw value is moved out, never copied level by level; past the limit it is refused.
    std::vector<nlohmann::json> values;
    auto record = [&](const nlohmann::json& v) { values.push_back(v); };
    // 64 opening brackets are exactly the deepest nesting accepted, so this pins the limit from
    // the inside, while the next body lies far beyond it.
    peer.Route("GET", "/ok", HttpPeerResponse::Json(200, std::string(64, '[') + std::string(64, ']')));
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    peer.Route("GET", "/deep", HttpPeerResponse::Json(200, deep));
    client.Get<nlohmann::json>("/ok", record, RecordError());
    ASSERT_TRUE(FramesUntil([&] { return values.size() == 1; }));
    client.Get<nlohmann::json>("/deep", record, RecordError());
    ASSERT_TRUE(FramesUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(errors[0], "ResponseError: JSON nested deeper than 64 levels");
}

TEST_F(WebClientTest, DebugModeLogsRequestAndResponseButNeverTheTicket) {
    peer.Route("", "/dbg", HttpPeerResponse::Json(200, R"({"Text":"12345","Count":0})"));
    client.AuthToken = "SECRET-TICKET-42";
    struct Case {
        bool Debug;
        bool Post;
    };
    // Covers GET and POST with debug mode on and off. The ticket is set throughout, so the search
    // for it in the log is meaningful in all four.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "debug " << c.Debug << " post " << c.Post);
        greetings.clear();
        client.DebugMode = c.Debug;
        LogCapture log;
        if (c.Post)
            client.Post<Greeting>("/dbg", Greeting{"p", 1}, RecordGreeting(), RecordError());
        else
            client.Get<Greeting>("/dbg", RecordGreeting(), RecordError());
        ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
        const auto info = log.Texts(LogLevel::Info);
        if (c.Debug) {
            ASSERT_EQ(info.size(), 2u);
            EXPECT_EQ(info[0], std::string(c.Post ? "POST: " : "GET: ") + peer.BaseUrl() + "/dbg");
            // 26 is the length of the routed body {"Text":"12345","Count":0}, so changing that
            // text means changing this number. The elapsed time after the bracket varies, hence
            // only the start and the end of the line are checked.
            EXPECT_EQ(info[1].rfind("Response: 26 (", 0), 0u) << info[1];
            EXPECT_EQ(info[1].substr(info[1].size() - 4), " ms)") << info[1];
        } else {
            EXPECT_TRUE(info.empty());
        }
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.Text.find("SECRET-TICKET-42"), std::string::npos) << line.Text;
    }
}

TEST_F(WebClientTest, AnAddressWithUserInformationIsLoggedWithoutIt) {
    // The host comes from outside (remote configuration); a password in it must not reach the log.
    peer.Route("", "/dbg", HttpPeerResponse::Text(200, "not json"));
    const std::string base = peer.BaseUrl();
    client.Host = "http://player:hunter2@" + base.substr(std::string("http://").size());
    // Debug mode makes the client log the request address, and the undecodable body brings in the
    // warning that names the address as well, so both log paths are exercised.
    client.DebugMode = true;
    LogCapture log;
    client.Get<Greeting>("/dbg", RecordGreeting(), RecordError());
    ASSERT_TRUE(FramesUntil([&] { return Finished(); }));
    // Without this check the loop below would pass on an empty log and prove nothing.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "***@"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find("hunter2"), std::string::npos) << line.Text;
}

TEST_F(WebClientTest, ConcurrentRequestsCompleteInTheOrderTheyFinish) {
    auto slow = HttpPeerResponse::Json(200, R"({"Text":"slow","Count":1})");
    // The delay has to be long enough for the second request to overtake the first, although the
    // first was started earlier. The recorded order then shows that completion is not held to the
    // order of the calls.
    slow.Delay = std::chrono::milliseconds(300);
    peer.Route("GET", "/slow", slow);
    peer.Route("GET", "/fast", HttpPeerResponse::Json(200, R"({"Text":"fast","Count":2})"));
    client.Get<Greeting>("/slow", RecordGreeting(), RecordError());
    client.Get<Greeting>("/fast", RecordGreeting(), RecordError());
    ASSERT_TRUE(FramesUntil([&] { return greetings.size() == 2; }));
    EXPECT_EQ(greetings[0].Text, "fast");
    EXPECT_EQ(greetings[1].Text, "slow");
}

TEST_F(WebClientTest, TextThatCannotBeJsonIsNotSent) {
    // These bytes are not valid UTF-8, which nlohmann::json by default refuses to serialise by
    // throwing.
    client.Post<Greeting>("/echo", Greeting{"\xff\xfe", 1}, RecordGreeting(), RecordError());
    // No frame has run yet: the error callback must fire before Post returns. Callers therefore
    // have to be ready for it during the call itself.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("WebRequestError: ", 0), 0u);
    FramesAWhile();
    EXPECT_EQ(peer.RequestCount(), 0u);
}

TEST_F(WebClientTest, DestroyedClientDeliversNothing) {
    auto never = HttpPeerResponse::Json(200, "{}");
    never.NeverAnswer = true;
    peer.Route("GET", "/hang", never);
    client.Get<Greeting>("/hang", RecordGreeting(), RecordError());
    // Waits until the peer has the request, so that the client is destroyed with a transfer truly
    // under way and not before it began.
    ASSERT_TRUE(FramesUntil([&] { return peer.RequestCount() == 1; }));
    // Takes the client down with its owner, so the client reference must not be used from here on.
    // The checks below read only the fixture's own vectors.
    Platform::Destroy(Backend());
    FramesAWhile();
    EXPECT_FALSE(Finished());
}

}  // namespace

// The ticket goes only over https or to this machine. 0.0.0.0 reaches the loopback peer on Linux but is
// not a loopback address, so it stands for a plain http host elsewhere: with a ticket nothing is sent
// and the request fails at once with one warning; without one (the game server's "/configs") it goes.
TEST_F(WebClientTest, TheTicketIsNeverSentOverPlainHttpToAnotherMachine) {
    struct Case {
        const char* Name;
        std::optional<std::string> Ticket;
        std::string Method;
    };
    const std::vector<Case> cases = {
        {"get with ticket", "T1CKET-abc", "GET"},      {"post with ticket", "T1CKET-abc", "POST"},
        {"image with ticket", "T1CKET-abc", "IMAGE"},  {"get without ticket", std::nullopt, "GET"},
        {"post without ticket", std::nullopt, "POST"},
    };
    peer.Route("", "/x", HttpPeerResponse::Json(200, R"({"Text":"hi","Count":1})"));
    client.Host = "http://0.0.0.0:" + std::to_string(peer.Port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        peer.ClearRequests();
        errors.clear();
        client.AuthToken = c.Ticket;
        // Has to exist before the request is made, because a request held back writes its warning
        // during the call.
        LogCapture log;
        // Counts successes and errors together, so a held-back request that later also delivered
        // an answer would show up as 2.
        int answers = 0;
        auto onDone = [&](const auto&) { ++answers; };
        auto onError = [&](const std::string& e) { errors.push_back(e), ++answers; };
        if (c.Method == "GET")
            client.Get<Greeting>("/x", onDone, onError);
        else if (c.Method == "POST")
            client.Post<Greeting>("/x", Greeting{"a", 1}, onDone, onError);
        else
            client.GetImage("/x", onDone, onError);
        if (c.Ticket) {
            // Checked without running a frame, because the refusal must arrive before the call
            // returns.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].rfind("WebRequestError: ", 0), 0u) << errors[0];
            EXPECT_NE(errors[0].find("held back"), std::string::npos) << errors[0];
            // Gives a request that was wrongly sent time to reach the peer, so the zero count
            // below is not merely a matter of looking too early.
            FramesAWhile();
            EXPECT_EQ(answers, 1);
            EXPECT_EQ(peer.RequestCount(), 0u);
            EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        } else {
            ASSERT_TRUE(FramesUntil([&] { return answers > 0; }));
            // The streamed errors[0] is evaluated only when the expectation fails, that is, when
            // the vector has an element.
            EXPECT_TRUE(errors.empty()) << errors[0];
            ASSERT_EQ(peer.RequestCount(), 1u);
            EXPECT_EQ(peer.LastRequest()->HeaderCount("Authorization"), 0u);
        }
        // Searches for the leading part of the ticket, so a shortened ticket in the log would be
        // found too.
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.Text.find("T1CKET"), std::string::npos) << line.Text;
    }
}
