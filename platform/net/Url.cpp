/*
 * Turns address text into a Url and back again by spelling alone; no host is ever looked up. Parse
 * works from front to back and stops at the first rule the text breaks, where Fail builds the
 * message and passes the address through RedactUserInfo on its way into it. Scheme and host leave
 * Parse in lower case, and IsLoopback and KeepsSecrets rely on that because they compare with
 * lower-case literals. Authority, Target and ToString join the parsed fields without checking them
 * again.
 */
#include "platform/net/Url.h"

#include <algorithm>

#include <boost/asio/ip/address_v6.hpp>
#include <boost/system/error_code.hpp>

#include "platform/engine/Log.h"

namespace Platform::Net {

namespace {

// ASCII only and independent of the locale; bytes above 0x7F pass through unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Lower(c);
    return out;
}

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool ValidScheme(std::string_view scheme) {
    if (scheme.empty() || !IsAlpha(scheme.front()))
        return false;
    for (char c : scheme) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// An IPv4 address passes as a name made of digits and dots. Non-ASCII letters fail, since IsAlpha
// knows only a-z and A-Z.
bool ValidHostName(std::string_view host) {
    if (host.empty())
        return false;
    for (char c : host) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_' && c != '~')
            return false;
    }
    return true;
}

// Leading zeros count towards the five digits: "00080" is 80, "000080" is refused.
std::optional<std::uint16_t> ParsePort(std::string_view digits) {
    // Five digits at most, so the value cannot overflow before the range check.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Returns an empty optional so that Parse can report and leave in one statement. `error` may be
// null, and a successful parse never writes to it.
std::optional<Url> Fail(std::string* error, std::string_view why, std::string_view text) {
    if (error)
        *error = std::string(why) + ": " + RedactUserInfo(text);
    return std::nullopt;
}

}  // namespace

std::string LoggableAddress(std::string_view address) {
    return Log::OneLine(RedactUserInfo(address));
}

std::string RedactUserInfo(std::string_view address) {
    const std::size_t scheme = address.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t end = address.find_first_of("/?#", start);
    const std::string_view authority =
        address.substr(start, end == std::string_view::npos ? end : end - start);
    // The last '@' ends the user information: a password may itself contain one.
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos)
        return std::string(address);
    std::string out(address.substr(0, start));
    out += "***";
    out += address.substr(start + at);
    return out;
}

bool Url::IsLoopback() const {
    if (IPv6Literal) {
        boost::system::error_code ec;
        const auto address = boost::asio::ip::make_address_v6(HostName, ec);
        return !ec && address.is_loopback();
    }
    // The leading dot matters: "app.localhost" matches, "notlocalhost" does not.
    if (HostName == "localhost" || HostName.ends_with(".localhost"))
        return true;
    // 127.x.y.z: four decimal parts, the first one 127.
    int parts = 0;
    std::size_t start = 0;
    while (start <= HostName.size()) {
        const std::size_t dot = std::min(HostName.find('.', start), HostName.size());
        const std::string_view part(HostName.data() + start, dot - start);
        // The order protects std::stoi, which throws on text without digits: it sees only one to
        // three digits.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), IsDigit) ||
            std::stoi(std::string(part)) > 255)
            return false;
        if (parts == 0 && part != "127")
            return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

bool Url::KeepsSecrets() const {
    // Only these two schemes can pass: wss gives false, and so does ws even to a loopback host.
    return Scheme == "https" || (Scheme == "http" && IsLoopback());
}

bool KeepsSecrets(std::string_view address) {
    const std::optional<Url> url = Url::Parse(address);
    return url && url->KeepsSecrets();
}

std::string LoggableOrigin(std::string_view address) {
    const std::optional<Url> url = Url::Parse(address);
    if (!url)
        return LoggableAddress(address);
    return url->Scheme + "://" + url->Authority();
}

// Encode a text once only: '%' is itself encoded, so "%20" would turn into "%2520".
std::string Url::EncodePathSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto percent = [](std::string& out, unsigned char c) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0f];
    };
    std::string out;
    out.reserve(text.size());
    // Only a segment that is exactly "." or ".." has its dots encoded (".." becomes "%2E%2E");
    // "a.b" and "..." stay as they are.
    const bool dots = text == "." || text == "..";
    for (char ch : text) {
        // Unsigned, because a negative char would index outside kHex. Byte 0xC3 gives "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (!dots && (IsAlpha(ch) || IsDigit(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~'))
            out += ch;
        else
            percent(out, c);
    }
    return out;
}

std::optional<std::uint16_t> Url::DefaultPort(std::string_view scheme) {
    const std::string s = LowerCase(scheme);
    if (s == "http" || s == "ws")
        return 80;
    if (s == "https" || s == "wss")
        return 443;
    return std::nullopt;
}

std::string Url::Authority() const {
    // Uses Host, not HostName: without its brackets, an IPv6 address would run into the port.
    return Host + ":" + std::to_string(Port);
}

std::string Url::Target() const {
    // A bare '?' is lost, since "/a?" and "/a" both parse to an empty Query.
    return Query.empty() ? Path : Path + "?" + Query;
}

std::string Url::ToString() const {
    std::string out = Scheme + "://" + Host;
    if (ExplicitPort)
        out += ":" + std::to_string(Port);
    return out + Target();
}

std::optional<Url> Url::Parse(std::string_view text, std::string* error) {
    for (char c : text) {
        // As a signed char, a byte above 0x7F would be negative and count as a control character.
        // Such bytes are accepted in the path and query.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return Fail(error, "malformed address (space or control character)", text);
    }
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return Fail(error, "not an absolute address", text);
    const std::string_view scheme = text.substr(0, schemeEnd);
    if (!ValidScheme(scheme))
        return Fail(error, "malformed address (bad scheme)", text);

    std::string_view rest = text.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    // The npos case needs its own branch: substr throws when it starts past the end.
    std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // Looks at the authority only, so an '@' in the path or query is fine.
    if (authority.find('@') != std::string_view::npos) {
        return Fail(error, "malformed address (user information is not accepted)", text);
    }

    Url url;
    url.Scheme = LowerCase(scheme);
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return Fail(error, "malformed address (unclosed IPv6 bracket)", text);
        const std::string literal(authority.substr(1, close - 1));
        boost::system::error_code ec;
        // Zone identifiers ("%eth0") are refused: they name a local interface, not a server.
        if (literal.empty() || literal.find('%') != std::string::npos) {
            return Fail(error, "malformed address (bad IPv6 literal)", text);
        }
        // Called only to validate. The literal keeps its own spelling, so "[::1]" and
        // "[0:0:0:0:0:0:0:1]" give unequal Urls, though IsLoopback accepts both.
        boost::asio::ip::make_address_v6(literal, ec);
        if (ec)
            return Fail(error, "malformed address (bad IPv6 literal)", text);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return Fail(error, "malformed address (text after the IPv6 literal)", text);
            portText = after.substr(1);
            url.ExplicitPort = true;
        }
        url.HostName = LowerCase(literal);
        url.Host = "[" + url.HostName + "]";
        url.IPv6Literal = true;
    } else {
        // Splits at the first colon, so an IPv6 address without brackets fails: "fe80::1" leaves
        // ":1" as its port, and "::1" has an empty host.
        const std::size_t colon = authority.find(':');
        const std::string_view host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            url.ExplicitPort = true;
        }
        if (!ValidHostName(host))
            return Fail(error, "malformed address (bad host)", text);
        url.Host = LowerCase(host);
        url.HostName = url.Host;
    }

    if (url.ExplicitPort) {
        const auto port = ParsePort(portText);
        if (!port)
            return Fail(error, "malformed address (port must be 1-65535)", text);
        url.Port = *port;
    } else {
        const auto port = DefaultPort(url.Scheme);
        if (!port)
            return Fail(error, "malformed address (no port and no default port for the scheme)", text);
        url.Port = *port;
    }

    // The fragment goes before the query is looked for, since a '?' behind '#' belongs to the
    // fragment: "/a#b?c" has path "/a" and no query.
    if (const std::size_t hash = tail.find('#'); hash != std::string_view::npos)
        tail = tail.substr(0, hash);
    const std::size_t question = tail.find('?');
    const std::string_view path = tail.substr(0, question);
    url.Path = path.empty() ? "/" : std::string(path);
    // Only the first '?' separates: "/a?b?c" has the query "b?c".
    if (question != std::string_view::npos)
        url.Query = std::string(tail.substr(question + 1));
    return url;
}

}  // namespace Platform::Net
