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
// next run fetches only what is missing. Loads of an entry whose file is not cached fetch it first. The
// catalogs last fetched, with their hashes, are kept in its "catalogs" folder. A few files are fetched
// side by side and the rest wait their turn; a file asked for by several downloads and loads is fetched
// once. A failed download fails at its first failed file; the files still on their way go on into the
// cache, so a retry fetches only what is missing.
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

    // Reads the cached catalogs into Content (a cached catalog that fails its hash is dropped).
    static AsyncOperationPtr Initialise();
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
