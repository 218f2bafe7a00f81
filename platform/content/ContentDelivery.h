#pragma once
// The remote half of content: catalogs published by a content server, the files behind them downloaded
// into a disk cache, and the progress of those downloads, readable every frame.
//
//   ContentDelivery::SetRemoteLoadPath("http://127.0.0.1:18092/{BUCKET}/{BADGE}");
//   ContentDelivery::SetPathVariables([](std::string_view name) { return Vars::Get(name); });
//   co_await ContentDelivery::Initialise();
//   auto check = ContentDelivery::CheckCatalogs();
//   co_await check;                                   // check->Names(): catalogs with a newer version
//   co_await ContentDelivery::UpdateCatalogs(check->Names());
//   auto download = ContentDelivery::Download(Content::Locations("default"));
//   while (!download->IsDone()) { show(download->Status()); co_await Routine::NextFrame(); }
//
// Remote catalogs. A catalog is published at <remote load path>/<name>.json with its hash beside it at
// <name>.hash (the hex SHA-256 of the catalog's bytes). Entries of remote catalogs name their file's size
// in bytes and its hex SHA-256; the cache file of an entry is named by that hash alone. The remote load
// path is a setting with {NAME} placeholders, filled at each request from the installed provider (a
// placeholder the provider does not know fails the request).
//
// Disk cache: <data folder>/content-cache (0700, files 0600); a downloaded file is written aside, checked
// for its size and hash, then renamed into place, so a failed download leaves no partial file and the
// next run fetches only what is missing. What a download takes as cached is decided by the bytes: a file
// of the right size whose bytes do not match its hash is removed and fetched again (each file is read
// once per run, and again only when it changed). Loads of an entry whose file is not cached fetch it first.
// The catalogs last fetched, with their hashes, are kept in its "catalogs" folder. A few files are fetched
// side by side and the rest wait their turn; a file asked for by several downloads and loads is fetched
// once. A failed download fails at its first failed file; the files still on their way go on into the
// cache, so a retry fetches only what is missing.
//
// Room. The cache holds at most its limit (a setting), and a fetch leaves at least the kept-free bytes
// free on its disk. A download (or a load's fetch) that would pass either is refused before anything is
// fetched, with an error that says which and by how much; over the limit, cached files that no catalog
// in effect names (left over from older releases) are removed first.
//
// Hostile catalogs: see ContentCatalog (faulty entries are left out with a log line; a catalog that does
// not match its hash, or is no catalog at all, fails the update and the cached one stays).
//
// Operations never complete inside the call that starts them; they complete from the frame loop, on the
// main thread. Main thread only; the state belongs to the current engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/AsyncOperation.h"

namespace Platform {

// Bytes of a download, readable every frame.
struct DownloadStatus {
    std::int64_t TotalBytes = 0;       // every file still to fetch when the download started
    std::int64_t DownloadedBytes = 0;  // of those, fetched so far
    float CompletedFraction = 0.0f;    // DownloadedBytes / TotalBytes; 1 when there was nothing to fetch
};

// A download of the files behind some locations and their dependencies. Progress() is the overall
// completion fraction; done with HasFailed() and Error() (a reason naming the file) when any file failed.
class ContentDownload : public AsyncOperation {
public:
    virtual DownloadStatus Status() const = 0;
};
using ContentDownloadPtr = std::shared_ptr<ContentDownload>;

// A catalog check: the names of catalogs whose remote hash differs from the cached one. A failed check
// (HasFailed) delivers no list.
class CatalogCheck : public AsyncOperation {
public:
    virtual const std::vector<std::string>& Names() const = 0;
};
using CatalogCheckPtr = std::shared_ptr<CatalogCheck>;

// A size query; Bytes() once done.
class DownloadSizeQuery : public AsyncOperation {
public:
    virtual std::int64_t Bytes() const = 0;
};
using DownloadSizeQueryPtr = std::shared_ptr<DownloadSizeQuery>;

struct ContentDelivery {
    using PathVariables = std::function<std::optional<std::string>(std::string_view name)>;

    // Settings of the current engine.
    static void SetRemoteLoadPath(std::string pattern);
    static const std::string& RemoteLoadPath();
    static void SetPathVariables(PathVariables provider);
    // The catalogs to check and update, by name (default: {"catalog"}).
    static void SetCatalogNames(std::vector<std::string> names);
    // Where downloads are cached (default: <persistent data path>/content-cache).
    static void SetCacheFolder(std::string folder);
    static const std::string& CacheFolder();
    // Several times what a release of the content takes, and far from what a phone can spare.
    static constexpr std::int64_t kDefaultCacheLimit = std::int64_t{1} << 30;  // 1 GiB
    // Space left to the system and the rest of the client (settings, logs) when the disk is nearly full.
    static constexpr std::int64_t kDefaultKeepFree = std::int64_t{256} << 20;  // 256 MiB
    // The cache's limit in bytes and the bytes a fetch leaves free on its disk.
    static void SetCacheLimits(std::int64_t maxBytes, std::int64_t keepFreeBytes = kDefaultKeepFree);

    // Reads the cached catalogs into Content (a cached catalog that fails its hash, or cannot be read as
    // a catalog, is dropped, so the next check names it).
    static AsyncOperationPtr Initialise();
    // The configured catalogs that are in effect neither from the cache nor from an update: while any is,
    // the content it lists cannot be found.
    static std::vector<std::string> MissingCatalogs();
    static CatalogCheckPtr CheckCatalogs();
    // Fetches the named catalogs (every configured one when names is empty), checks each against its
    // hash and replaces the cached copy and Content's entries; a malformed one fails the update and the
    // cached catalog stays.
    static AsyncOperationPtr UpdateCatalogs(std::vector<std::string> names = {});
    // Bytes still to fetch for a label or an address and their dependencies (0 when all are cached).
    static DownloadSizeQueryPtr DownloadSize(std::string_view key);
    static ContentDownloadPtr Download(const std::vector<ContentLocation>& locations);
    // Deletes the cached files of a label or an address.
    static AsyncOperationPtr ClearCache(std::string_view key);
};

}  // namespace Platform
