#pragma once
// A loopback content server: files per bucket and badge at /<bucket>/<badge>/<file>, catalogs with the
// hash file beside them, and the faults a download test needs.
//
//   TestPeers::ContentPeer content;
//   content.SetFile("b1", "v1", "ui/menu.png", png);
//   content.SetCatalog("b1", "v1", "catalog", catalogJson);   // catalog.json and catalog.hash
//   content.SetFault("b1", "v1", "ui/menu.png", {.DropAfter = 100});
//   ... client fetches content.LoadPath("b1", "v1") + "/ui/menu.png" ...
//   EXPECT_EQ(content.RequestCount("b1", "v1", "ui/menu.png"), 1u);
//
// Answers are written by hand, a chunk at a time, so that a fault can cut or slow the body: a status
// in place of the file, a delay before the answer, a throughput cap (per connection), wrong bytes of the
// right length, a close after N body bytes, or silence after N body bytes (the connection stays open
// until the peer goes). Content-Length is always the real file's length. Unknown paths get 404.
// Connections are kept alive between requests as the client asks; one that sends no whole request
// within the idle timeout (30 s unless set) is closed. The request log keeps its newest entries within
// its limits (Journal.h); the counts cover every path set up and up to 10,000 others.
//
// Guarded: any thread. The serving runs on the peer's own thread.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peers/Journal.h"

namespace TestPeers {

struct ContentFault {
    int Status = 0;                           // answer with this status (and a short text) instead; 0: none
    std::chrono::milliseconds Delay{0};       // before the answer
    bool WrongBytes = false;                  // the body's bytes changed, its length kept
    std::optional<std::size_t> DropAfter{};   // close the connection after this many body bytes
    std::optional<std::size_t> StallAfter{};  // send nothing more after this many body bytes
};

class ContentPeer {
public:
    // port 0: one the system picks; a fixed port that is taken throws.
    explicit ContentPeer(std::uint16_t port = 0);
    ~ContentPeer();
    ContentPeer(const ContentPeer&) = delete;
    ContentPeer& operator=(const ContentPeer&) = delete;

    std::uint16_t Port() const;
    std::string BaseUrl() const;                                                  // "http://127.0.0.1:<port>"
    std::string LoadPath(std::string_view bucket, std::string_view badge) const;  // BaseUrl()/bucket/badge

    void SetFile(std::string_view bucket, std::string_view badge, std::string_view file, std::string bytes);
    void RemoveFile(std::string_view bucket, std::string_view badge, std::string_view file);
    // <name>.json with these bytes and <name>.hash with their hex SHA-256.
    void SetCatalog(std::string_view bucket, std::string_view badge, std::string_view name, std::string json);
    // Applies to every later request of that file (a file that does not exist yet included).
    void SetFault(std::string_view bucket, std::string_view badge, std::string_view file, ContentFault fault);
    void ClearFaults();
    // Body bytes per second on each connection; 0: as fast as the socket takes them.
    void SetThroughput(std::size_t bytesPerSecond);

    // Requests of that file so far (whatever the answer).
    std::size_t RequestCount(std::string_view bucket, std::string_view badge, std::string_view file) const;
    std::size_t TotalRequests() const;
    // Every request's path ("/b1/v1/catalog.hash"), in the order they came.
    std::vector<std::string> Requests() const;  // the kept ones (Journal.h)
    void ClearCounts();                         // the request log too
    void SetJournalLimits(JournalLimits limits);
    void SetIdleTimeout(std::chrono::milliseconds timeout);

    // Helpers for tests: the hex SHA-256 of bytes (as the hash files hold it).
    static std::string HashOf(std::string_view bytes);

private:
    class Impl;
    class Connection;
    struct Answer;
    Answer Lookup(const std::string& path);

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> files_;  // by full path
    std::map<std::string, ContentFault, std::less<>> faults_;
    static constexpr std::size_t kCountedPaths = 10'000;
    std::map<std::string, std::size_t, std::less<>> counts_;
    Journal<std::string> requests_;
    std::size_t total_ = 0;
    std::atomic<std::int64_t> idleMs_{30'000};
    std::size_t throughput_ = 0;
    std::unique_ptr<Impl> impl_;  // last: stops before the state it reads goes
};

}  // namespace TestPeers
