#pragma once
// An absolute network address ("http://host:port/path?query") taken apart, for code that needs the host
// and port of a server entry to build other addresses from (the game server's web and socket addresses).
//
// Accepted: scheme "://" host [":" port] [path] ["?" query] ["#" fragment].
// - The scheme is letters, digits, '+', '-' or '.', starting with a letter; it is kept in lower case.
// - The host is a name or IPv4 address (letters, digits, '-', '.', '_', '~'; kept in lower case) or an
//   IPv6 address in brackets. User information ("user@host") is refused: a server address never carries
//   credentials, and "a@b" is a classic way to make an address look like another.
// - The port is 1..65535. Without one, the scheme's default is used: 80 for http and ws, 443 for https and
//   wss; any other scheme must name its port.
// - Spaces and control characters anywhere make the text malformed (they would end up in request lines).
// The fragment is dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Net {

struct Url {
    std::string Scheme;      // "http", "https", "ws", "wss", ...
    std::string Host;        // as it goes into an address: "example.org", "127.0.0.1", "[::1]"
    std::string HostName;    // for resolving: IPv6 without brackets ("::1"); else the same as Host
    std::uint16_t Port = 0;  // explicit, else the scheme's default
    bool ExplicitPort = false;
    bool IPv6Literal = false;
    std::string Path = "/";  // never empty
    std::string Query;       // without the '?'; empty when there is none

    // "host:port" with the port always written ("[::1]:8080").
    std::string Authority() const;
    // Path and query, as the target of an HTTP request line ("/a/b?x=1").
    std::string Target() const;
    // The normalised address: scheme, host, the port when explicit, path and query.
    std::string ToString() const;

    // Whether the host is this machine: "localhost" (or a name under it), 127.0.0.0/8 or [::1].
    bool IsLoopback() const;
    // Whether secrets (session tickets, passwords, device identifiers) may travel to this address:
    // https, or plain http to this machine, where no one else is on the wire.
    bool KeepsSecrets() const;

    // Nothing when the text is not an absolute address of the form above; `error` then says why.
    static std::optional<Url> Parse(std::string_view text, std::string* error = nullptr);
    // 80, 443 or nothing for a scheme without a default port (the scheme in any case).
    static std::optional<std::uint16_t> DefaultPort(std::string_view scheme);
    // Text from outside made into exactly one path segment: every byte but the unreserved ones (letters,
    // digits, '-', '.', '_', '~') becomes "%XX" in upper-case hex, so '/', '?', '#', '%' and spaces
    // cannot change which address is meant. "." and ".." are encoded too, so a segment never climbs.
    static std::string EncodePathSegment(std::string_view text);

    friend bool operator==(const Url&, const Url&) = default;
};

// Url::KeepsSecrets of the parsed text; false for a text that does not parse.
bool KeepsSecrets(std::string_view address);
// "http://host:port" of an address for a log line that says where something was not sent (path, query
// and user information left out); the loggable text itself when it does not parse.
std::string LoggableOrigin(std::string_view address);

// The text with the user information of its address ("user:password@") replaced by "***@", for log
// lines and error texts: a refused address must not carry its secret into the log. Any text is taken,
// well-formed or not; without user information it comes back unchanged.
std::string RedactUserInfo(std::string_view address);
// An address from outside, made fit for one log line: user information redacted, control characters
// replaced.
std::string LoggableAddress(std::string_view address);

}  // namespace Platform::Net
