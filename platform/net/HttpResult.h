#pragma once
// The outcome of one HTTP transfer.
//
// Kinds:
// - Success: an answer with status 200-399 arrived in full (3xx only when redirects are not followed).
// - ConnectionError: no usable answer came back: the host did not resolve, the connection was refused or
//   broke, a secure channel could not be set up, the server closed without answering, or the time-out
//   passed. Error holds the transfer library's own text; Status is 0 unless a status line had arrived.
// - OtherError: an answer with status 400 or above (Body and Headers kept as they came), or a request
//   that could not be made or read: a malformed or unsupported address, an invalid header, a GET with a
//   body, a response above the size limit, a cancelled request (Aborted); for a download, a body of the
//   wrong size or hash, or a file that cannot be written (the disk is full).
// InProgress is the kind until the transfer ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpHeaders.h"

namespace Platform::Net {

enum class HttpResultKind { InProgress, Success, ConnectionError, OtherError };

// "InProgress", "Success", "ConnectionError" or "OtherError".
std::string_view HttpResultKindName(HttpResultKind kind);

struct HttpResult {
    HttpResultKind Kind = HttpResultKind::InProgress;
    int Status = 0;       // the final answer's status code; 0 when none arrived
    HttpHeaders Headers;  // of the final answer
    std::vector<std::uint8_t> Body;  // empty for a successful download: the bytes are in the file
    // A download's: the bytes written and their hex SHA-256 (lowercase), once it succeeded.
    std::int64_t DownloadedBytes = 0;
    std::string DownloadSha256;
    // Empty on Success; otherwise a sentence saying what went wrong ("HTTP 404" for an error status).
    std::string Error;
    bool Aborted = false;  // cancelled, or its client was destroyed

    bool Succeeded() const { return Kind == HttpResultKind::Success; }
    bool IsDone() const { return Kind != HttpResultKind::InProgress; }
    // The body as text (bytes as they are; no decoding).
    std::string Text() const { return std::string(Body.begin(), Body.end()); }
};

}  // namespace Platform::Net
