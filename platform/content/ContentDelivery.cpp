#include "platform/content/ContentDelivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "platform/content/ContentCache.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Sha256.h"
#include "platform/net/Url.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Net::HttpResult;

// Files fetched side by side; more wait their turn, so a large label does not open a connection per file.
constexpr std::size_t kParallelFetches = 4;
// A catalog is a list of entries, its hash one line.
constexpr std::size_t kMaxCatalogBytes = std::size_t{16} * 1024 * 1024;
// Leaves room for a digest of 64 characters and some trailing white space; HashText decides
// whether the content is acceptable.
constexpr std::size_t kMaxHashBytes = 1024;

// One file on its way into the cache, shared by every download and load that asked for it.
struct FileFetch {
    // A copy, so the fetch keeps its file, size and hash even if a catalog update replaces the
    // entry meanwhile. When several addresses share a hash, this is the entry that asked first.
    ContentEntry Entry;
    AsyncOperationPtr Op = std::make_shared<AsyncOperation>();
    Net::HttpOperationPtr Http;  // once started
};
using FileFetchPtr = std::shared_ptr<FileFetch>;

// Joins fetches that may also serve other downloads or single loads. Files and Total cover only
// what was not cached when the download began, so progress starts from 0 even if part of the label
// was already there.
class LabelDownload : public ContentDownload {
public:
    std::vector<FileFetchPtr> Files;
    std::int64_t Total = 0;

    DownloadStatus Status() const override {
        DownloadStatus s;
        s.TotalBytes = Total;
        // A finished file counts in full, one under way by its received bytes, and a waiting or
        // failed one as 0. With files of 1000 and 3000 bytes, the first done and 1000 bytes of the
        // second in, this gives 2000 of 4000, so 0.5. The clamp keeps a file from counting for
        // more than its size.
        for (const auto& f : Files) {
            if (f->Op->IsDone() && !f->Op->HasFailed())
                s.DownloadedBytes += f->Entry.Size;
            else if (f->Http && !f->Http->IsDone())
                s.DownloadedBytes += std::clamp<std::int64_t>(f->Http->BytesReceived(), 0, f->Entry.Size);
        }
        // A total of 0 means there is nothing to wait for, so it reads as complete instead of
        // dividing by zero.
        s.CompletedFraction =
            Total > 0
                ? static_cast<float>(static_cast<double>(s.DownloadedBytes) / static_cast<double>(Total))
                : 1.0f;
        return s;
    }
};

struct Check : CatalogCheck {
    const std::vector<std::string>& Names() const override { return names; }
    std::vector<std::string> names;
};

struct SizeQuery : DownloadSizeQuery {
    std::int64_t Bytes() const override { return bytes; }
    std::int64_t bytes = 0;
};

// What a cached file looked like when its bytes were last checked whole: a file changed since (written,
// replaced) is checked again.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<Stamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct State {
    std::string remoteLoadPath;
    ContentDelivery::PathVariables variables;
    std::vector<std::string> catalogs{"catalog"};
    std::string cacheFolder;
    std::int64_t cacheLimit = ContentDelivery::kDefaultCacheLimit;
    std::int64_t keepFree = ContentDelivery::kDefaultKeepFree;
    // The hashes of the files each catalog in effect names (by catalog name): a cached file no catalog
    // names is left over from an older release, and goes first when the cache is full.
    std::map<std::string, std::set<std::string>, std::less<>> listed;
    std::map<std::string, Stamp, std::less<>> checked;  // cached files whose bytes matched, by hash

    std::unique_ptr<Net::HttpClient> http;
    // Lets a second request for the same bytes join the first. EndFetch removes the entry, so a
    // failed file can be asked for again.
    std::map<std::string, FileFetchPtr, std::less<>> fetches;  // by hash, until done
    // Fetches not yet started, oldest first. They are in the map above as well, so a request can
    // join one that is still waiting.
    std::deque<FileFetchPtr> waiting;
    // Fetches started and not yet ended. StartFetch raises it and EndFetch lowers it exactly once
    // for each, also when no request could be sent; a missed decrement would take a slot away for
    // good.
    std::size_t running = 0;
    std::vector<std::shared_ptr<LabelDownload>> downloads;
    Subscription poll;

    Net::HttpClient& Http() {
        if (!http)
            http = std::make_unique<Net::HttpClient>();
        return *http;
    }
};

State& TheState() {
    return EngineLocal<State>();
}

// Content::SetCatalog, remembering which files the catalog names.
void ApplyCatalog(ContentCatalog catalog, const std::string& name) {
    std::set<std::string> hashes;
    for (const auto& e : catalog.Entries)
        if (!e.File.empty())
            hashes.insert(e.Sha256);
    TheState().listed.insert_or_assign(name, std::move(hashes));
    Content::SetCatalog(std::move(catalog), name);
}

// The bytes of the entry's cached file match its hash: read in pieces, once per version of the file.
// A file that does not match is removed, so the download that asks fetches it again.
bool CachedAndWhole(const ContentEntry& entry) {
    if (!ContentCache::IsCached(entry))
        return false;
    State& state = TheState();
    const std::string path = ContentCache::PathOf(entry);
    const auto stamp = StampOf(path);
    if (auto it = state.checked.find(entry.Sha256);
        it != state.checked.end() && stamp && it->second == *stamp)
        return true;
    Net::Sha256 hash;
    bool readable = false;
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        std::vector<std::uint8_t> buffer(256 * 1024);
        ssize_t n = 0;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
            hash.Update(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
        readable = n == 0;
        ::close(fd);
    }
    if (readable && stamp && hash.HexDigest() == entry.Sha256) {
        state.checked.insert_or_assign(entry.Sha256, *stamp);
        return true;
    }
    Log::Warning("Cached content file of '{}' is damaged; it is fetched again", Log::OneLine(entry.Address));
    state.checked.erase(entry.Sha256);
    ::unlink(path.c_str());
    return false;
}

// Bytes free for this user on the disk of the cache folder (or of its nearest existing parent).
std::optional<std::int64_t> FreeBytes() {
    std::error_code ec;
    fs::path folder = fs::absolute(ContentDelivery::CacheFolder(), ec);
    while (!folder.empty() && !fs::exists(folder, ec) && folder != folder.parent_path())
        folder = folder.parent_path();
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

// "1 byte", "512 bytes", "40 KiB", "1536 MiB": rounded up, in the largest unit that keeps a few digits.
std::string Amount(std::int64_t bytes) {
    constexpr std::int64_t kKiB = 1024, kMiB = 1024 * 1024;
    if (bytes < 10 * kKiB)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    if (bytes < 10 * kMiB)
        return std::to_string((bytes + kKiB - 1) / kKiB) + " KiB";
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB";
}

// The cached files (by hash) and their sizes; catalogs and partial files aside.
std::map<std::string, std::int64_t> CachedFiles() {
    std::map<std::string, std::int64_t> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ContentDelivery::CacheFolder(), ec)) {
        const std::string name = e.path().filename().string();
        std::error_code fileError;
        if (!e.is_regular_file(fileError) || name.find(".part.") != std::string::npos)
            continue;
        const auto size = e.file_size(fileError);
        if (!fileError)
            files.emplace(name, static_cast<std::int64_t>(size));
    }
    return files;
}

// A cached file that no catalog in effect names and that no fetch is writing.
bool Unnamed(const std::string& file) {
    const State& state = TheState();
    if (state.fetches.contains(file))
        return false;
    for (const auto& [name, hashes] : state.listed)
        if (hashes.contains(file))
            return false;
    return true;
}

// Room in the cache for more bytes: within the cache limit, once the files no catalog names any more
// are removed if need be, and within the disk's free space less what is kept free. The reason when
// there is none, else empty.
std::string RoomFor(std::int64_t bytes) {
    State& state = TheState();
    if (bytes <= 0)
        return {};
    std::int64_t pending = 0;  // files on their way, at their full size
    for (const auto& [hash, fetch] : state.fetches)
        pending += fetch->Entry.Size;
    auto files = CachedFiles();
    auto used = [&] {
        std::int64_t n = pending;
        for (const auto& [name, size] : files)
            n += size;
        return n;
    };
    if (used() + bytes > state.cacheLimit) {
        for (auto it = files.begin(); it != files.end();) {
            if (!Unnamed(it->first)) {
                ++it;
                continue;
            }
            ::unlink((ContentDelivery::CacheFolder() + "/" + it->first).c_str());
            it = files.erase(it);
        }
    }
    if (used() + bytes > state.cacheLimit)
        return "the download cache would pass its limit of " + Amount(state.cacheLimit) + " by " +
               Amount(used() + bytes - state.cacheLimit);
    const auto free = FreeBytes();
    if (free && bytes > *free - state.keepFree)
        return "not enough free disk space: " + Amount(bytes) + " to fetch, " + Amount(*free) +
               " free, of which " + Amount(state.keepFree) + " is kept free";
    return {};
}

template <class T>
std::shared_ptr<T> FinishNextFrame(std::shared_ptr<T> op, std::string error = {}) {
    // Completion is posted so that the caller holds the operation before it is done. An empty
    // error means success, so a failure must bring a non-empty reason.
    MainThread::Post([op, error = std::move(error)] {
        if (error.empty())
            op->Finish();
        else
            op->Fail(error);
    });
    return op;
}

std::string CatalogFolder() {
    return ContentDelivery::CacheFolder() + "/catalogs";
}

// The remote load path with each {NAME} filled from the provider, or nothing and the reason. Values
// become part of an address, so each must be one plain path segment.
std::optional<std::string> ResolveLoadPath(std::string& error) {
    // Resolved anew for each fetch and catalog job, so a changed pattern or provider affects files
    // still waiting but not requests already sent.
    const State& state = TheState();
    const std::string& pattern = state.remoteLoadPath;
    if (pattern.empty()) {
        error = "no remote load path is set";
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '}') {
            error = "the remote load path has an unmatched '}'";
            return std::nullopt;
        }
        if (pattern[i] != '{') {
            out.push_back(pattern[i++]);
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        if (close == std::string::npos) {
            error = "the remote load path has an unmatched '{'";
            return std::nullopt;
        }
        // The name is whatever stands between the braces. With P given as "linux", "base/{P}/"
        // becomes "base/linux/" here, and the trimming below leaves "base/linux".
        const std::string name = pattern.substr(i + 1, close - i - 1);
        std::optional<std::string> value = state.variables ? state.variables(name) : std::nullopt;
        if (!value) {
            error = "the remote load path names {" + name + "}, which has no value";
            return std::nullopt;
        }
        if (!ContentCatalog::IsSafeSegment(*value)) {
            error = "the value of {" + name + "} is not a plain path segment";
            return std::nullopt;
        }
        out += *value;
        // Continues behind the closing brace in the pattern, so an inserted value is not itself
        // searched for placeholders.
        i = close + 1;
    }
    // Callers append "/" and a file name; a slash left here would give a doubled one in the
    // request.
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    auto url = Net::Url::Parse(out, &error);
    if (!url)
        return std::nullopt;
    if (url->Scheme != "http" && url->Scheme != "https") {
        error = "the remote load path is not an http or https address";
        return std::nullopt;
    }
    return out;
}

// The remote entries with a file behind some addresses and everything they depend on, once per file.
std::vector<ContentEntry> FilesBehind(const std::vector<std::string>& addresses, std::string* unlisted) {
    std::vector<ContentEntry> files;
    std::set<std::string, std::less<>> seen;
    std::set<std::string, std::less<>> hashes;
    // Filled in reverse because the list is used as a stack. With A and B asked for and A needing
    // C and D, the visits go A, C, D, B.
    std::vector<std::string> todo(addresses.rbegin(), addresses.rend());
    while (!todo.empty()) {
        std::string address = std::move(todo.back());
        todo.pop_back();
        // Besides skipping repeats, this ends the walk when dependencies form a cycle.
        if (!seen.insert(address).second)
            continue;
        auto entry = Content::Find(address);
        if (!entry) {
            // Only the first unlisted address is reported, and the walk goes on. Callers that pass
            // null simply leave such addresses out.
            if (unlisted && unlisted->empty())
                *unlisted = address;
            continue;
        }
        // Two addresses with the same hash give one file. Local and file-less entries add nothing
        // themselves, but their dependencies are still walked below, as those may be remote.
        if (entry->Remote && !entry->File.empty() && hashes.insert(entry->Sha256).second)
            files.push_back(*entry);
        for (auto it = entry->Dependencies.rbegin(); it != entry->Dependencies.rend(); ++it)
            todo.push_back(*it);
    }
    return files;
}

// A key is tried as a label first and as a single address only when no entry carries that label.
// An unknown key gives an empty list, not an error.
std::vector<std::string> AddressesOfKey(std::string_view key) {
    std::vector<std::string> addresses;
    for (const auto& location : Content::Locations(key))
        addresses.push_back(location.Address);
    if (addresses.empty() && Content::IsListed(key))
        addresses.emplace_back(key);
    return addresses;
}

void Step();
void StartWaiting();

void EnsurePolling() {
    State& state = TheState();
    // Subscribing only when inactive keeps Step at one run per poll, however many fetches and
    // downloads ask for it.
    if (!state.poll.Active())
        state.poll = MainThread::OnPoll().Subscribe([] { Step(); });
}

void EndFetch(const FileFetchPtr& fetch, const HttpResult& result) {
    State& state = TheState();
    --state.running;
    if (auto it = state.fetches.find(fetch->Entry.Sha256); it != state.fetches.end() && it->second == fetch)
        state.fetches.erase(it);
    if (result.Succeeded()) {
        // The download checked the bytes on their way in.
        if (auto stamp = StampOf(ContentCache::PathOf(fetch->Entry)))
            state.checked.insert_or_assign(fetch->Entry.Sha256, *stamp);
        fetch->Op->Finish();
    } else {
        const std::string reason = result.Error.empty() ? std::string("no answer") : result.Error;
        Log::Warning("Content file '{}' of '{}' could not be fetched: {}", Log::OneLine(fetch->Entry.File),
                     Log::OneLine(fetch->Entry.Address), Log::OneLine(reason));
        fetch->Op->Fail("'" + fetch->Entry.File + "': " + reason);
    }
    StartWaiting();
    EnsurePolling();
}

void StartFetch(const FileFetchPtr& fetch) {
    State& state = TheState();
    ++state.running;
    std::string error;
    auto base = ResolveLoadPath(error);
    if (!base) {
        HttpResult failed;
        failed.Kind = Net::HttpResultKind::OtherError;
        failed.Error = error;
        // Posted, not called directly: EndFetch starts the next waiting fetch, so a bad load path
        // would otherwise recurse through the queue and complete operations inside the caller's
        // own call.
        MainThread::Post([fetch, failed] { EndFetch(fetch, failed); });
        return;
    }
    // The file path can be appended without escaping because remote entries were limited to plain
    // segments when the catalog was parsed.
    Net::HttpRequest request = Net::HttpRequest::Get(*base + "/" + fetch->Entry.File);
    // Not flushed file by file: a file torn by a crash fails its hash when it is read, and is fetched
    // again.
    request.Download =
        Net::HttpDownload{ContentCache::PathOf(fetch->Entry), fetch->Entry.Size, fetch->Entry.Sha256, false};
    // An error answer's text stays small; the file itself is held to its size by the download.
    request.MaxResponseBytes = std::max<std::size_t>(static_cast<std::size_t>(fetch->Entry.Size), 64 * 1024);
    // The callback's copy of the pointer keeps the fetch alive until the answer comes. The
    // operation is stored so that Status can read the bytes received; it stays null when the load
    // path could not be resolved.
    fetch->Http = state.Http().Send(std::move(request), [fetch](const HttpResult& r) { EndFetch(fetch, r); });
}

void StartWaiting() {
    State& state = TheState();
    // Ends even if the load path is bad, since StartFetch raises running before it can fail. With
    // 6 files asked for at once, 4 start and 2 wait for an EndFetch.
    while (state.running < kParallelFetches && !state.waiting.empty()) {
        FileFetchPtr next = std::move(state.waiting.front());
        state.waiting.pop_front();
        StartFetch(next);
    }
}

// Moves the downloads on: progress, then done once every file is in, or failed at the first that is not.
void Step() {
    State& state = TheState();
    StartWaiting();
    // Works on a copy because finishing or failing a download runs its subscribers, and one of
    // them may call Download, which appends to the list in State.
    auto downloads = state.downloads;
    for (const auto& d : downloads) {
        const FileFetchPtr* failed = nullptr;
        bool all = true;
        for (const auto& f : d->Files) {
            if (f->Op->HasFailed() && !failed)
                failed = &f;
            all = all && f->Op->IsDone();
        }
        // A failed file fails the download without waiting for the rest. The other fetches are not
        // cancelled; those that succeed still land in the cache and shorten a retry.
        if (failed) {
            d->Fail("could not fetch " + (*failed)->Op->Error());
        } else if (all) {
            d->Finish();
        } else {
            d->SetProgress(d->Status().CompletedFraction);
        }
    }
    std::erase_if(state.downloads, [](const auto& d) { return d->IsDone(); });
    // Fetches already running need no poll, since their HTTP callbacks end them; the next download
    // or fetch subscribes again.
    if (state.downloads.empty() && state.waiting.empty())
        state.poll.Reset();
}

// Reads a cached catalog when its bytes match its cached hash; drops both when they do not.
void LoadCachedCatalog(const std::string& name) {
    const std::string json = CatalogFolder() + "/" + name + ".json";
    const std::string hash = CatalogFolder() + "/" + name + ".hash";
    auto text = AtomicFile::Read(json);
    auto digest = AtomicFile::Read(hash);
    if (!text || !digest)
        return;
    if (Net::Sha256::Hex(*text) != *digest) {
        Log::Warning("Cached content catalog '{}' does not match its hash; dropped", name);
        ::unlink(json.c_str());
        ::unlink(hash.c_str());
        return;
    }
    std::string error;
    std::vector<std::string> refused;
    auto catalog = ContentCatalog::ParseRemote(*text, error, refused);
    if (!catalog) {
        // Dropped, so the next check names it and the update fetches it again.
        Log::Warning("Cached content catalog '{}' refused: {}; dropped", name, Log::OneLine(error));
        ::unlink(json.c_str());
        ::unlink(hash.c_str());
        return;
    }
    ApplyCatalog(std::move(*catalog), name);
}

// Leftovers of downloads cut short by a crash: never opened, only removed.
void RemovePartialFiles() {
    if (TheState().running > 0)
        return;  // a fetch under way writes one of them
    // With an error code, a cache folder that does not exist yet gives an empty iteration instead
    // of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ContentDelivery::CacheFolder(), ec)) {
        if (e.path().filename().string().find(".part.") != std::string::npos)
            fs::remove(e.path(), ec);
    }
}

std::optional<std::string> HashText(const HttpResult& r, std::string& error) {
    std::string text = r.Text();
    // Hash files often end in a line break. Only trailing white space is dropped, so a digest
    // followed by a file name is still refused.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (!Net::Sha256::IsHexDigest(text)) {
        error = "its hash file is not a SHA-256";
        return std::nullopt;
    }
    // Both the stored hash and a computed digest are compared with this as plain text, so letter
    // case has to be settled here.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

std::string Failure(const HttpResult& r) {
    return r.Error.empty() ? std::string("no answer") : r.Error;
}

// A catalog check or update: one pair of requests per catalog, finished when all are in.
struct CatalogJob : std::enable_shared_from_this<CatalogJob> {
    // Must not be empty when Fetch is called: Done runs from the last answer, so a job without
    // requests would leave its operation open forever.
    std::vector<std::string> names;
    std::map<std::string, Net::HttpOperationPtr> hashes, texts;
    std::vector<std::string> failures;
    // Answers still to come. An update of two catalogs counts up to 4, a check of two up to 2, and
    // the answer that brings it to 0 calls Done.
    std::size_t left = 0;

    void Fetch(const std::string& base, bool withText) {
        auto& http = TheState().Http();
        for (const auto& name : names) {
            left += withText ? 2 : 1;
            // Each callback owns a reference to the job, which keeps it alive after the function
            // that made it has returned. The job must therefore already be held by a shared_ptr
            // when Fetch is called.
            auto done = [self = shared_from_this()](const HttpResult&) {
                if (--self->left == 0)
                    self->Done();
            };
            Net::HttpRequest hash = Net::HttpRequest::Get(base + "/" + name + ".hash");
            hash.MaxResponseBytes = kMaxHashBytes;
            hashes[name] = http.Send(std::move(hash), done);
            if (withText) {
                Net::HttpRequest text = Net::HttpRequest::Get(base + "/" + name + ".json");
                text.MaxResponseBytes = kMaxCatalogBytes;
                texts[name] = http.Send(std::move(text), done);
            }
        }
    }
    virtual ~CatalogJob() = default;
    virtual void Done() = 0;
};

struct CheckJob : CatalogJob {
    std::shared_ptr<Check> op;
    void Done() override {
        std::vector<std::string> changed;
        for (const auto& name : names) {
            const HttpResult& r = hashes[name]->Result();
            std::string error;
            // No value covers both a failed request and an answer that is not a digest; the
            // message below tells them apart.
            std::optional<std::string> remote = r.Succeeded() ? HashText(r, error) : std::nullopt;
            if (!remote) {
                failures.push_back("catalog '" + name + "': " + (r.Succeeded() ? error : Failure(r)));
                continue;
            }
            // The stored hash stands for the cached text, which is not hashed again here. A
            // missing hash compares as different, and a missing text counts as changed even when
            // the hashes agree.
            if (AtomicFile::Read(CatalogFolder() + "/" + name + ".hash") != remote ||
                !fs::exists(CatalogFolder() + "/" + name + ".json"))
                changed.push_back(name);
        }
        // One unreachable catalog fails the whole check, and the names found to have changed are
        // not handed out. Only the first reason is reported.
        if (!failures.empty()) {
            Log::Warning("Content catalog check failed: {}", Log::OneLine(failures.front()));
            op->Fail(failures.front());
            return;
        }
        op->names = std::move(changed);
        op->Finish();
    }
};

struct UpdateJob : CatalogJob {
    AsyncOperationPtr op;

    // False and a reason when the catalog cannot replace the cached one.
    bool Apply(const std::string& name, std::string& error) {
        const HttpResult& h = hashes[name]->Result();
        const HttpResult& t = texts[name]->Result();
        if (!h.Succeeded() || !t.Succeeded()) {
            error = Failure(h.Succeeded() ? t : h);
            return false;
        }
        auto hash = HashText(h, error);
        if (!hash)
            return false;
        const std::string text = t.Text();
        if (Net::Sha256::Hex(text) != *hash) {
            error = "its bytes do not match its hash";
            return false;
        }
        std::vector<std::string> refused;
        auto catalog = ContentCatalog::ParseRemote(text, error, refused);
        if (!catalog)
            return false;
        for (const auto& reason : refused)
            Log::Warning("Content catalog '{}': entry refused: {}", name, Log::OneLine(reason));
        if (!AtomicFile::Write(CatalogFolder() + "/" + name + ".json", text, &error) ||
            !AtomicFile::Write(CatalogFolder() + "/" + name + ".hash", *hash, &error))
            return false;
        ApplyCatalog(std::move(*catalog), name);
        return true;
    }

    void Done() override {
        // Catalogs are applied one by one: if the second fails, the first stays updated although
        // the operation as a whole fails. Each failure is logged, but the operation carries only
        // the first.
        for (const auto& name : names) {
            std::string error;
            if (!Apply(name, error)) {
                Log::Error("Content catalog '{}' not updated: {}", name, Log::OneLine(error));
                failures.push_back("catalog '" + name + "': " + error);
            }
        }
        if (failures.empty())
            op->Finish();
        else
            op->Fail(failures.front());
    }
};

// Catalog names become file and address parts: plain segments only.
std::string CheckNames(const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (!ContentCatalog::IsSafeSegment(name))
            return "the catalog name '" + name + "' is not a plain name";
    return {};
}

}  // namespace

// Cache ---------------------------------------------------------------------------------------------

std::string ContentCache::PathOf(const ContentEntry& entry) {
    // Needs an entry with a hash, which the parser demands of every remote entry that has a file.
    // Two entries with equal hashes share one cached file.
    return ContentDelivery::CacheFolder() + "/" + entry.Sha256;
}

bool ContentCache::IsCached(const ContentEntry& entry) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path does not count as cached. Only
    // type and size are compared, which is cheap enough to ask for many files; Read checks the
    // hash.
    return ::lstat(PathOf(entry).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == entry.Size;
}

std::optional<std::string> ContentCache::Read(const ContentEntry& entry, std::string& error) {
    const std::string path = PathOf(entry);
    if (!IsCached(entry)) {
        error = "the file of '" + entry.Address + "' is not in the download cache";
        return std::nullopt;
    }
    auto bytes = AtomicFile::Read(path);
    if (!bytes || static_cast<std::int64_t>(bytes->size()) != entry.Size ||
        Net::Sha256::Hex(*bytes) != entry.Sha256) {
        ::unlink(path.c_str());
        TheState().checked.erase(entry.Sha256);
        error = "the cached file of '" + entry.Address + "' was damaged and is dropped";
        return std::nullopt;
    }
    return bytes;
}

namespace {

// A fetch of the entry's file, shared with one already under way; roomChecked when the caller made
// room for it already.
FileFetchPtr StartOrJoin(const ContentEntry& entry, bool roomChecked) {
    State& state = TheState();
    if (auto it = state.fetches.find(entry.Sha256); it != state.fetches.end())
        return it->second;
    auto fetch = std::make_shared<FileFetch>();
    if (!roomChecked) {
        if (std::string full = RoomFor(entry.Size); !full.empty()) {
            Log::Error("Content file '{}' of '{}' not fetched: {}", Log::OneLine(entry.File),
                       Log::OneLine(entry.Address), full);
            FinishNextFrame(fetch->Op, "'" + entry.File + "': " + full);
            return fetch;
        }
    }
    fetch->Entry = entry;
    state.fetches.emplace(entry.Sha256, fetch);
    state.waiting.push_back(fetch);
    // Started now rather than at the next poll: results still arrive only from the frame loop.
    StartWaiting();
    EnsurePolling();
    return fetch;
}

}  // namespace

AsyncOperationPtr ContentCache::Fetch(const ContentEntry& entry) {
    return StartOrJoin(entry, false)->Op;
}

// Settings ------------------------------------------------------------------------------------------

void ContentDelivery::SetRemoteLoadPath(std::string pattern) {
    TheState().remoteLoadPath = std::move(pattern);
}
const std::string& ContentDelivery::RemoteLoadPath() {
    return TheState().remoteLoadPath;
}
void ContentDelivery::SetPathVariables(PathVariables provider) {
    TheState().variables = std::move(provider);
}
void ContentDelivery::SetCatalogNames(std::vector<std::string> names) {
    TheState().catalogs = std::move(names);
}
void ContentDelivery::SetCacheFolder(std::string folder) {
    TheState().cacheFolder = std::move(folder);
}
void ContentDelivery::SetCacheLimits(std::int64_t maxBytes, std::int64_t keepFreeBytes) {
    TheState().cacheLimit = maxBytes;
    TheState().keepFree = keepFreeBytes;
}

std::vector<std::string> ContentDelivery::MissingCatalogs() {
    const State& state = TheState();
    std::vector<std::string> missing;
    for (const auto& name : state.catalogs)
        if (!state.listed.contains(name))
            missing.push_back(name);
    return missing;
}

const std::string& ContentDelivery::CacheFolder() {
    auto& state = TheState();
    if (state.cacheFolder.empty())
        state.cacheFolder = Application::persistentDataPath() + "/content-cache";
    return state.cacheFolder;
}

// Operations ----------------------------------------------------------------------------------------

AsyncOperationPtr ContentDelivery::Initialise() {
    auto op = std::make_shared<AsyncOperation>();
    // All names are checked before any is used, because they become parts of file paths. A bad
    // name is the only thing that fails this operation; a missing or damaged cached catalog is
    // passed over.
    const std::string invalid = CheckNames(TheState().catalogs);
    if (!invalid.empty())
        return FinishNextFrame(op, invalid);
    RemovePartialFiles();
    for (const auto& name : TheState().catalogs)
        LoadCachedCatalog(name);
    return FinishNextFrame(op);
}

CatalogCheckPtr ContentDelivery::CheckCatalogs() {
    auto op = std::make_shared<Check>();
    std::string error = CheckNames(TheState().catalogs);
    // The load path is resolved only when the names are valid, so error still holds the reason
    // that came first.
    auto base = error.empty() ? ResolveLoadPath(error) : std::nullopt;
    if (!base) {
        Log::Warning("Content catalog check failed: {}", error);
        return FinishNextFrame(op, error);
    }
    // A job without names would get no answers and never finish, so an empty list is completed
    // here.
    if (TheState().catalogs.empty())
        return FinishNextFrame(op);
    auto job = std::make_shared<CheckJob>();
    job->names = TheState().catalogs;
    job->op = op;
    job->Fetch(*base, false);
    return op;
}

AsyncOperationPtr ContentDelivery::UpdateCatalogs(std::vector<std::string> names) {
    auto op = std::make_shared<AsyncOperation>();
    // An empty list means all configured catalogs. Passing on the empty result of a check that
    // found no changes therefore downloads every one of them again.
    if (names.empty())
        names = TheState().catalogs;
    std::string error = CheckNames(names);
    auto base = error.empty() ? ResolveLoadPath(error) : std::nullopt;
    if (!base) {
        Log::Error("Content catalogs not updated: {}", error);
        return FinishNextFrame(op, error);
    }
    if (names.empty())
        return FinishNextFrame(op);
    auto job = std::make_shared<UpdateJob>();
    job->names = std::move(names);
    job->op = op;
    job->Fetch(*base, true);
    return op;
}

DownloadSizeQueryPtr ContentDelivery::DownloadSize(std::string_view key) {
    auto op = std::make_shared<SizeQuery>();
    for (const auto& e : FilesBehind(AddressesOfKey(key), nullptr))
        if (!CachedAndWhole(e))
            op->bytes += e.Size;
    return FinishNextFrame(op);
}

ContentDownloadPtr ContentDelivery::Download(const std::vector<ContentLocation>& locations) {
    auto download = std::make_shared<LabelDownload>();
    std::vector<std::string> addresses;
    for (const auto& location : locations)
        addresses.push_back(location.Address);
    std::string unlisted;
    const auto files = FilesBehind(addresses, &unlisted);
    if (!unlisted.empty())
        return FinishNextFrame(download, "'" + unlisted + "' is not in the content catalog");
    // What is cached is decided by the bytes, not the size alone: a damaged file is fetched again now,
    // not left for its load to fail on.
    std::vector<const ContentEntry*> missing;
    std::int64_t fresh = 0;  // bytes of files not on their way yet
    for (const auto& e : files) {
        if (CachedAndWhole(e))
            continue;
        missing.push_back(&e);
        if (!TheState().fetches.contains(e.Sha256))
            fresh += e.Size;
    }
    if (std::string full = missing.empty() ? std::string() : RoomFor(fresh); !full.empty()) {
        Log::Error("Content download refused: {}", full);
        return FinishNextFrame(download, full);
    }
    for (const ContentEntry* e : missing) {
        download->Files.push_back(StartOrJoin(*e, true));
        download->Total += e->Size;
    }
    if (download->Files.empty())
        return FinishNextFrame(download);
    TheState().downloads.push_back(download);
    EnsurePolling();
    return download;
}

AsyncOperationPtr ContentDelivery::ClearCache(std::string_view key) {
    auto op = std::make_shared<AsyncOperation>();
    for (const auto& e : FilesBehind(AddressesOfKey(key), nullptr)) {
        ::unlink(ContentCache::PathOf(e).c_str());
        TheState().checked.erase(e.Sha256);
    }
    return FinishNextFrame(op);
}

}  // namespace Platform
