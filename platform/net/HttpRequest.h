#pragma once
// What to send: method, address, headers, raw body and its content type, and the limits of the transfer.
// Sent through HttpClient::Send.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpHeaders.h"

namespace Platform::Net {

enum class HttpMethod { Get, Post };

// Where a download puts its body: a file instead of memory. The bytes go to a fresh file beside Path
// (mode 0600, its folder made 0700 when missing), hashed as they arrive; only a successful transfer
// whose size and hash check out is renamed to Path, so on any failure Path is untouched and no partial
// file stays behind. An answer with an error status keeps its body in memory, as for other requests.
struct HttpDownload {
    std::string Path;
    // The size the caller knows. An announced length that differs, a byte beyond it, or a body that
    // ends short fails the download (OtherError); it is also the expected total while bytes arrive.
    std::optional<std::int64_t> ExpectedBytes;
    // Hex SHA-256 (either case); a body that does not match fails the download (OtherError).
    std::string ExpectedSha256;
    // Flushes the file to disk before the rename, so that a crash leaves the old file or the whole new
    // one. A cache that checks its files when it reads them may skip it: a flush costs milliseconds
    // per file, which a label of many small files feels.
    bool Sync = true;
};

// "GET" or "POST".
std::string_view HttpMethodName(HttpMethod method);

struct HttpRequest {
    HttpMethod Method = HttpMethod::Get;
    // http:// or https:// only; anything else fails the request (OtherError).
    std::string Url;
    // Sent in this order. Invalid names or values (see IsValidHeaderName) fail the request before it is
    // sent. No header is ever logged: they carry session tickets.
    HttpHeaders Headers;
    // POST only: sent byte for byte. A GET with a body fails the request rather than drop the body.
    std::vector<std::uint8_t> Body;
    // Sent as "Content-Type" unless Headers already has one. Empty: no Content-Type header at all (the
    // transfer library's form-encoding default is never sent).
    std::string ContentType;
    // The whole transfer's limit. None by default (zero or less also means none): the transfer then fails
    // as a connection error once no byte has moved, either way, for NetSettings::HttpStallTimeout, and
    // also once it has taken NetSettings::HttpRequestDeadline in all or, for a download, once it moves
    // slower than NetSettings::HttpDownloadMinBytesPerSecond. A request with a limit of its own has made
    // its choice and is under none of these rules. Every request is under the connect time-out
    // (NetSettings::HttpConnectTimeout). Nothing is retried.
    std::optional<std::chrono::milliseconds> Timeout;
    // Off by default: custom headers (session tickets among them) would be forwarded to whatever host a
    // redirect names. A 3xx answer is then the result (Success, with the Location in the headers).
    bool FollowRedirects = false;
    // A response body above this size fails the request (OtherError) instead of filling the memory (or,
    // for a download, the disk). An announced length above it fails the request before the body comes.
    std::size_t MaxResponseBytes = std::size_t{64} * 1024 * 1024;
    // GET only: the body goes to a file (see HttpDownload). A POST with a download fails the request.
    std::optional<HttpDownload> Download;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, std::vector<std::uint8_t> body, std::string contentType);
    static HttpRequest Post(std::string url, std::string_view body, std::string contentType);

    // Builder-style helpers: return *this so calls chain.
    HttpRequest& WithHeader(std::string_view name, std::string value);
    HttpRequest& WithTimeout(std::chrono::milliseconds timeout);
};

}  // namespace Platform::Net
