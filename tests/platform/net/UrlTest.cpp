#include "platform/net/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Platform::Net::Url;

struct GoodUrl {
    std::string Text;
    std::string Scheme;
    std::string Host;
    std::string HostName;
    std::uint16_t Port;
    bool ExplicitPort;
    std::string Path;
    std::string Query;
    std::string Authority;
};

TEST(UrlTest, TakesAbsoluteAddressesApart) {
    const std::vector<GoodUrl> cases = {
        {"http://127.0.0.1:5000", "http", "127.0.0.1", "127.0.0.1", 5000, true, "/", "", "127.0.0.1:5000"},
        {"http://game.example.org", "http", "game.example.org", "game.example.org", 80, false, "/", "",
         "game.example.org:80"},
        {"https://Game.Example.org/ping?x=1#top", "https", "game.example.org", "game.example.org", 443, false,
         "/ping", "x=1", "game.example.org:443"},
        {"ws://host/ws", "ws", "host", "host", 80, false, "/ws", "", "host:80"},
        {"wss://host", "wss", "host", "host", 443, false, "/", "", "host:443"},
        {"HTTP://HOST:8080/A/b", "http", "host", "host", 8080, true, "/A/b", "", "host:8080"},
        {"http://host:80/", "http", "host", "host", 80, true, "/", "", "host:80"},
        {"http://host:65535", "http", "host", "host", 65535, true, "/", "", "host:65535"},
        {"http://host:00081", "http", "host", "host", 81, true, "/", "", "host:81"},
        {"http://host?only=query", "http", "host", "host", 80, false, "/", "only=query", "host:80"},
        {"http://host#frag", "http", "host", "host", 80, false, "/", "", "host:80"},
        {"http://a_b-c.d~e:1/", "http", "a_b-c.d~e", "a_b-c.d~e", 1, true, "/", "", "a_b-c.d~e:1"},
        {"http://[::1]:9000/x", "http", "[::1]", "::1", 9000, true, "/x", "", "[::1]:9000"},
        {"http://[2001:DB8::1]", "http", "[2001:db8::1]", "2001:db8::1", 80, false, "/", "",
         "[2001:db8::1]:80"},
        {"https://[::ffff:127.0.0.1]:7/a?b", "https", "[::ffff:127.0.0.1]", "::ffff:127.0.0.1", 7, true, "/a",
         "b", "[::ffff:127.0.0.1]:7"},
        {"svc+v2://host:99/p", "svc+v2", "host", "host", 99, true, "/p", "", "host:99"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto url = Url::Parse(c.Text, &error);
        ASSERT_TRUE(url.has_value()) << c.Text << ": " << error;
        EXPECT_EQ(url->Scheme, c.Scheme) << c.Text;
        EXPECT_EQ(url->Host, c.Host) << c.Text;
        EXPECT_EQ(url->HostName, c.HostName) << c.Text;
        EXPECT_EQ(url->Port, c.Port) << c.Text;
        EXPECT_EQ(url->ExplicitPort, c.ExplicitPort) << c.Text;
        EXPECT_EQ(url->IPv6Literal, c.Host.front() == '[') << c.Text;
        EXPECT_EQ(url->Path, c.Path) << c.Text;
        EXPECT_EQ(url->Query, c.Query) << c.Text;
        EXPECT_EQ(url->Authority(), c.Authority) << c.Text;
        // The normalised text reads back as the same address.
        EXPECT_EQ(Url::Parse(url->ToString()), url) << c.Text;
    }
}

TEST(UrlTest, RefusesWhatIsNotAnAbsoluteAddress) {
    const std::vector<std::string> cases = {
        "", "host",
        "127.0.0.1:5000",  // no scheme: an entry written without one must not pass as a host named
                           // "127.0.0.1"
        "//host/x", "://host", "1http://host", "ht tp://host", "http://", "http:///path", "http://:80",
        "http://host:", "http://host:0", "http://host:65536", "http://host:99999999999", "http://host:8a",
        "http://host:-1", "http://host:+80", "http://user@host", "http://user:secret@host/",
        "http://trusted.example@evil.example/", "http://[::1", "http://[]", "http://[::1]x",
        "http://[::1]:", "http://[not:v6:zz]", "http://[127.0.0.1]", "http://[fe80::1%25eth0]",
        "http://ho]st", "http://ho%20st", "http://ho st", "http://host/a b", "http://host/\r\nX-Injected: 1",
        "http://host/\t", std::string("http://host/\0x", 14),
        "custom://host",  // no port and no default for the scheme
    };
    for (const auto& text : cases) {
        std::string error;
        EXPECT_FALSE(Url::Parse(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(UrlTest, TargetKeepsPathAndQuery) {
    const struct {
        std::string Text;
        std::string Target;
    } cases[] = {
        {"http://h", "/"},     {"http://h/a/b", "/a/b"}, {"http://h/a?x=1&y=2", "/a?x=1&y=2"},
        {"http://h?x", "/?x"}, {"http://h/a?#f", "/a"},
    };
    for (const auto& c : cases) {
        const auto url = Url::Parse(c.Text);
        ASSERT_TRUE(url) << c.Text;
        EXPECT_EQ(url->Target(), c.Target) << c.Text;
    }
}

TEST(UrlTest, RedactionHidesUserInformationAndNothingElse) {
    const struct {
        std::string Text;
        std::string Redacted;
    } cases[] = {
        {"ws://user:password@host:80/ws", "ws://***@host:80/ws"},
        {"http://user@host", "http://***@host"},
        {"ws://a@b:p@ss@[::1]:9/x?y=1", "ws://***@[::1]:9/x?y=1"},  // the last '@' of the authority
        {"user:pw@host:5000/ws", "***@host:5000/ws"},               // no scheme
        {"http://host/path@not-user-info?x=@", "http://host/path@not-user-info?x=@"},
        {"http://host:80/", "http://host:80/"},
        {"not an address", "not an address"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::Net::RedactUserInfo(c.Text), c.Redacted) << c.Text;
}

TEST(UrlTest, ARefusedAddressIsNamedWithoutItsUserInformation) {
    std::string error;
    EXPECT_FALSE(Url::Parse("http://admin:s3cret@host/x", &error));
    EXPECT_EQ(error, "malformed address (user information is not accepted): http://***@host/x");
}

}  // namespace

// Tickets, passwords and device identifiers go over https, or over plain http only to this machine.
TEST(UrlTest, SecretsTravelOnlyOverHttpsOrToThisMachine) {
    const struct {
        const char* Address;
        bool Keeps;
    } cases[] = {
        {"https://accounts.example.org", true},
        {"HTTPS://accounts.example.org:8443/x", true},
        {"http://127.0.0.1:18090", true},
        {"http://127.8.9.10/", true},
        {"http://localhost:7071", true},
        {"http://api.localhost", true},
        {"http://[::1]:5000", true},
        {"http://accounts.example.org", false},
        {"http://10.0.0.7:18090", false},
        {"http://127.0.0.1.example.org", false},  // a name, not the loopback address
        {"http://localhost.example.org", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0", false},
        {"http://[::2]", false},
        {"ws://127.0.0.1:5000/ws", false},  // not a web service's scheme
        {"ftp://localhost/", false},
        {"not an address", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address);
        EXPECT_EQ(Platform::Net::KeepsSecrets(c.Address), c.Keeps);
    }
}

TEST(UrlTest, APathSegmentStaysOneSegment) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"123", "123"},
        {"A-z_0.9~", "A-z_0.9~"},
        {"a/b", "a%2Fb"},
        {"x?y=1#f", "x%3Fy%3D1%23f"},
        {"50% off", "50%25%20off"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"..a", "..a"},
        {"", ""},
        {"\xc3\xa9\n", "%C3%A9%0A"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(Url::EncodePathSegment(text), encoded) << text;
}
