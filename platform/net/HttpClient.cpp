#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Sha256.h"
#include "platform/net/Url.h"

namespace Platform::Net {

namespace {

void EnsureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Failures where no usable answer came back from the server.
bool IsConnectionFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

bool EqualHex(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Makes the missing folders of `dir`, each for this user only: downloads land in the data folder.
bool MakeFolders(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (auto p = dir; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return true;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// The file a download writes aside: made under a fresh name beside its target, hashed as it fills, and
// removed unless it was renamed into place.
struct DownloadFile {
    int Fd = -1;
    std::string Temp;
    std::int64_t Written = 0;
    Sha256 Hash;
    bool Committed = false;

    DownloadFile() = default;
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile() {
        if (Fd >= 0)
            ::close(Fd);
        if (!Temp.empty() && !Committed)
            ::unlink(Temp.c_str());
    }

    // Empty on success, else the reason.
    std::string Open(const std::string& target) {
        const std::filesystem::path path(target);
        if (path.has_parent_path() && !MakeFolders(path.parent_path()))
            return "cannot create the folder of " + target + ": " + ErrnoText();
        std::string name = target + ".part.XXXXXX";
        // mkostemp makes the file itself (O_EXCL): nothing planted at a guessable name is ever opened.
        Fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (Fd < 0)
            return "cannot create a file beside " + target + ": " + ErrnoText();
        Temp = std::move(name);
        if (::fchmod(Fd, 0600) != 0)
            return "cannot restrict " + Temp + ": " + ErrnoText();
        return {};
    }

    std::string Write(const char* data, std::size_t size) {
        Hash.Update(std::string_view(data, size));
        while (size > 0) {
            const ssize_t n = ::write(Fd, data, size);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return "cannot write " + Temp + ": " + ErrnoText();
            }
            data += n;
            size -= static_cast<std::size_t>(n);
            Written += n;
        }
        return {};
    }

    std::string Commit(const std::string& target, bool sync) {
        if (sync && ::fsync(Fd) != 0)
            return "cannot flush " + Temp + ": " + ErrnoText();
        const int fd = std::exchange(Fd, -1);
        if (::close(fd) != 0)
            return "cannot close " + Temp + ": " + ErrnoText();
        if (::rename(Temp.c_str(), target.c_str()) != 0)
            return "cannot move the download to " + target + ": " + ErrnoText();
        Committed = true;
        return {};
    }
};

}  // namespace

// The transfers of one client. Shared so that a completion callback may destroy the client while the
// poll that runs it is still on the stack.
class HttpTransfers : public std::enable_shared_from_this<HttpTransfers> {
public:
    HttpTransfers() {
        EnsureCurlInitialised();
        multi_ = curl_multi_init();
    }
    ~HttpTransfers() { Shutdown(); }
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    void Start() {
        std::weak_ptr<HttpTransfers> weak = weak_from_this();
        poll_ = MainThread::OnPoll().Subscribe([weak] {
            if (auto self = weak.lock())
                self->Poll();
        });
    }

    HttpOperationPtr Send(HttpRequest request, HttpClient::Callback done);
    void Cancel(std::uint64_t id);
    void CancelAll();
    void Shutdown();
    void Poll();
    void Round();
    bool HasDownload() const;
    std::size_t ActiveCount() const { return transfers_.size(); }

private:
    struct Transfer {
        std::uint64_t Id = 0;
        HttpOperationPtr Operation;
        HttpClient::Callback Done;
        HttpRequest Request;  // owns the body the transfer library reads from
        CURL* Easy = nullptr;
        curl_slist* HeaderList = nullptr;
        char ErrorBuffer[CURL_ERROR_SIZE] = {};
        std::vector<std::uint8_t> Body;
        HttpHeaders ResponseHeaders;
        bool TooLarge = false;
        std::string LocalError;  // the request failed before it was handed over
        // The rules of a request without a time-out of its own (see HttpRequest::Timeout): the stall
        // rule, and either the whole request's deadline or, for a download, the minimum rate.
        std::optional<std::chrono::milliseconds> StallTimeout;
        std::optional<std::chrono::milliseconds> Deadline;
        std::size_t MinBytesPerSecond = 0;
        std::chrono::milliseconds RateWindow{0};
        std::chrono::steady_clock::time_point Started;
        curl_off_t Moved = -1;  // bytes moved either way, headers included, at the last poll
        std::chrono::steady_clock::time_point LastMoved;
        std::chrono::steady_clock::time_point WindowStart;  // the minimum rate's current stretch
        curl_off_t WindowMoved = 0;                         // bytes moved when it began
        std::string LimitError;                             // which of the rules ended the transfer
        bool BodyStarted = false;
        std::unique_ptr<DownloadFile> File;  // a download's, once its successful answer began
        std::string DownloadError;           // why a download stopped

        ~Transfer() {
            if (Easy)
                curl_easy_cleanup(Easy);
            if (HeaderList)
                curl_slist_free_all(HeaderList);
        }
    };
    using TransferPtr = std::unique_ptr<Transfer>;

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static bool StartBody(Transfer& t);
    static void FinishDownload(Transfer& t, HttpResult& r);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::string Validate(const HttpRequest& request);
    bool Prepare(Transfer& t, const NetSettings& settings);
    static HttpResult MakeResult(Transfer& t, CURLcode code);
    static bool CheckLimits(Transfer& t, std::chrono::steady_clock::time_point now);
    void Detach(Transfer& t);

    CURLM* multi_ = nullptr;
    std::map<std::uint64_t, TransferPtr> transfers_;
    std::uint64_t nextId_ = 1;
    bool polling_ = false;
    bool shut_ = false;
    Subscription poll_;
};

// At the first body bytes: the expected total, and for a download with a successful answer, its file.
// False stops the transfer (a length that cannot be right, or no file).
bool HttpTransfers::StartBody(Transfer& t) {
    t.BodyStarted = true;
    long status = 0;
    curl_off_t announced = -1;
    curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(t.Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const auto& download = t.Request.Download;
    if (download && download->ExpectedBytes)
        t.Operation->expected_ = *download->ExpectedBytes;
    else if (announced >= 0)
        t.Operation->expected_ = announced;
    if (announced >= 0 && static_cast<std::uint64_t>(announced) > t.Request.MaxResponseBytes) {
        t.TooLarge = true;
        return false;
    }
    if (!download || status < 200 || status >= 300)
        return true;
    if (download->ExpectedBytes && announced >= 0 && announced != *download->ExpectedBytes) {
        t.DownloadError = "the server announced " + std::to_string(announced) + " bytes, expected " +
                          std::to_string(*download->ExpectedBytes);
        return false;
    }
    t.File = std::make_unique<DownloadFile>();
    t.DownloadError = t.File->Open(download->Path);
    return t.DownloadError.empty();
}

std::size_t HttpTransfers::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t total = size * count;
    if (!t->BodyStarted && !StartBody(*t))
        return 0;  // anything but `total` makes the library stop the transfer
    t->Operation->received_ += static_cast<std::int64_t>(total);
    if (t->File) {
        const std::int64_t after = t->File->Written + static_cast<std::int64_t>(total);
        const auto& expected = t->Request.Download->ExpectedBytes;
        if (expected && after > *expected) {
            t->DownloadError = "more than the expected " + std::to_string(*expected) + " bytes arrived";
            return 0;
        }
        if (static_cast<std::uint64_t>(after) > t->Request.MaxResponseBytes) {
            t->TooLarge = true;
            return 0;
        }
        t->DownloadError = t->File->Write(data, total);
        return t->DownloadError.empty() ? total : 0;
    }
    if (total > t->Request.MaxResponseBytes - std::min(t->Body.size(), t->Request.MaxResponseBytes)) {
        t->TooLarge = true;
        return 0;  // anything but `total` makes the library stop the transfer
    }
    t->Body.insert(t->Body.end(), data, data + total);
    return total;
}

std::size_t HttpTransfers::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t total = size * count;
    std::string_view line(data, total);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line: interim answers (100 Continue) and redirects bring their own headers.
        t->ResponseHeaders.clear();
        return total;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return total;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    t->ResponseHeaders.push_back({std::string(line.substr(0, colon)), std::string(value)});
    return total;
}

std::string HttpTransfers::Validate(const HttpRequest& request) {
    if (request.Method == HttpMethod::Get && !request.Body.empty()) {
        return "a GET request cannot carry a body";
    }
    if (request.Download && request.Method != HttpMethod::Get)
        return "only a GET request can download to a file";
    if (request.Download && request.Download->Path.empty())
        return "a download needs a file to write";
    for (const auto& h : request.Headers) {
        // The name is safe to show; the value may be a ticket and is never repeated.
        if (!IsValidHeaderName(h.Name))
            return "invalid request header name";
        if (!IsValidHeaderValue(h.Value))
            return "invalid value for request header " + h.Name;
    }
    if (!request.ContentType.empty() && !IsValidHeaderValue(request.ContentType))
        return "invalid content type";
    return {};
}

bool HttpTransfers::Prepare(Transfer& t, const NetSettings& settings) {
    CURL* easy = t.Easy;
    const HttpRequest& r = t.Request;
    curl_easy_setopt(easy, CURLOPT_URL, r.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&t));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.ErrorBuffer);
    // Server lists and redirects name the addresses we talk to: never let them reach files or other
    // protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.FollowRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
    // A proxy from the environment cannot reach this machine's own services.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfers::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(&t));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfers::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(&t));
    // Transfers move only when the frame polls them: a larger read buffer lets a download take more of
    // what has arrived at each poll.
    if (r.Download)
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    auto asLong = [](std::chrono::milliseconds d) {
        return d.count() > LONG_MAX ? LONG_MAX : static_cast<long>(std::max<std::int64_t>(d.count(), 1));
    };
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, asLong(settings.HttpConnectTimeout));
    t.Started = t.WindowStart = std::chrono::steady_clock::now();
    if (r.Timeout && r.Timeout->count() > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, asLong(*r.Timeout));
    } else {
        t.StallTimeout = settings.HttpStallTimeout;
        if (!r.Download && settings.HttpRequestDeadline.count() > 0)
            t.Deadline = settings.HttpRequestDeadline;
        if (r.Download && settings.HttpDownloadMinBytesPerSecond > 0 &&
            settings.HttpDownloadMinRateWindow.count() > 0) {
            t.MinBytesPerSecond = settings.HttpDownloadMinBytesPerSecond;
            t.RateWindow = settings.HttpDownloadMinRateWindow;
        }
    }

    curl_slist* list = nullptr;
    auto append = [&list](const std::string& line) {
        if (curl_slist* next = curl_slist_append(list, line.c_str())) {
            list = next;
            return true;
        }
        return false;
    };
    bool ok = true;
    for (const auto& h : r.Headers) {
        // "Name:" would remove the header; "Name;" is how an empty value is sent.
        ok = ok && append(h.Value.empty() ? h.Name + ";" : h.Name + ": " + h.Value);
    }
    if (r.Method == HttpMethod::Post) {
        if (!FindHeader(r.Headers, "Content-Type")) {
            ok = ok && append(r.ContentType.empty() ? std::string("Content-Type:")
                                                    : "Content-Type: " + r.ContentType);
        }
        // No "Expect: 100-continue" round trip before the body.
        if (!FindHeader(r.Headers, "Expect"))
            ok = ok && append("Expect:");
        static const char empty = 0;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                         r.Body.empty() ? &empty : reinterpret_cast<const char*>(r.Body.data()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    t.HeaderList = list;
    if (!ok)
        return false;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return true;
}

HttpOperationPtr HttpTransfers::Send(HttpRequest request, HttpClient::Callback done) {
    auto op = std::make_shared<HttpOperation>(request.Method, request.Url);
    if (shut_) {
        op->result_.Kind = HttpResultKind::OtherError;
        op->result_.Error = "Request aborted";
        op->result_.Aborted = true;
        return op;
    }
    auto t = std::make_unique<Transfer>();
    t->Id = nextId_++;
    t->Operation = op;
    t->Done = std::move(done);
    t->Request = std::move(request);
    op->id_ = t->Id;
    op->owner_ = weak_from_this();

    t->LocalError = Validate(t->Request);
    if (t->LocalError.empty()) {
        t->Easy = curl_easy_init();
        if (!t->Easy) {
            t->LocalError = "could not create a transfer";
        } else if (!Prepare(*t, NetSettings::Current())) {
            t->LocalError = "out of memory while preparing the request";
        } else if (curl_multi_add_handle(multi_, t->Easy) != CURLM_OK) {
            t->LocalError = "could not start the transfer";
        }
        if (!t->LocalError.empty() && t->Easy) {
            curl_easy_cleanup(t->Easy);
            t->Easy = nullptr;
        }
    }
    const bool started = t->Easy != nullptr;
    transfers_.emplace(t->Id, std::move(t));
    if (started) {
        // Start connecting now rather than a frame later; results are still delivered only by Poll.
        int running = 0;
        curl_multi_perform(multi_, &running);
    }
    return op;
}

void HttpTransfers::Detach(Transfer& t) {
    if (t.Easy && multi_)
        curl_multi_remove_handle(multi_, t.Easy);
}

void HttpTransfers::Cancel(std::uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end())
        return;
    TransferPtr t = std::move(it->second);
    transfers_.erase(it);
    Detach(*t);
    auto& result = t->Operation->result_;
    result.Kind = HttpResultKind::OtherError;
    result.Error = "Request aborted";
    result.Aborted = true;
}

void HttpTransfers::CancelAll() {
    while (!transfers_.empty())
        Cancel(transfers_.begin()->first);
}

void HttpTransfers::Shutdown() {
    if (shut_)
        return;
    shut_ = true;
    poll_.Reset();
    CancelAll();
    if (multi_)
        curl_multi_cleanup(multi_);
    multi_ = nullptr;
}

HttpResult HttpTransfers::MakeResult(Transfer& t, CURLcode code) {
    HttpResult r;
    if (!t.LocalError.empty()) {
        r.Kind = HttpResultKind::OtherError;
        r.Error = t.LocalError;
        return r;
    }
    long status = 0;
    curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    r.Status = (status > 0 && status < 1000) ? static_cast<int>(status) : 0;
    r.Headers = std::move(t.ResponseHeaders);
    r.Body = std::move(t.Body);
    if (code == CURLE_OK) {
        if (r.Status >= 200 && r.Status < 400) {
            r.Kind = HttpResultKind::Success;
            if (t.Request.Download && r.Status < 300) {
                FinishDownload(t, r);
            } else if (t.Request.Download) {
                r.Kind = HttpResultKind::OtherError;
                r.Error = "the download was redirected (HTTP " + std::to_string(r.Status) + ")";
            }
        } else {
            r.Kind = HttpResultKind::OtherError;
            r.Error = r.Status >= 400 ? "HTTP " + std::to_string(r.Status)
                                      : "unexpected HTTP status " + std::to_string(r.Status);
        }
        return r;
    }
    if (!t.LimitError.empty()) {
        r.Kind = HttpResultKind::ConnectionError;
        r.Error = t.LimitError;
        r.Body.clear();
        return r;
    }
    if (!t.DownloadError.empty()) {
        r.Kind = HttpResultKind::OtherError;
        r.Error = t.DownloadError;
        r.Body.clear();
        return r;
    }
    if (t.TooLarge) {
        r.Kind = HttpResultKind::OtherError;
        r.Error = "response body larger than " + std::to_string(t.Request.MaxResponseBytes) + " bytes";
        r.Body.clear();
        return r;
    }
    r.Kind = IsConnectionFailure(code) ? HttpResultKind::ConnectionError : HttpResultKind::OtherError;
    r.Error = t.ErrorBuffer[0] != 0 ? std::string(t.ErrorBuffer) : std::string(curl_easy_strerror(code));
    return r;
}

// A download whose answer arrived in full: checked for size and hash, then moved into place. An empty
// body brought no bytes to open the file with, so it is opened here.
void HttpTransfers::FinishDownload(Transfer& t, HttpResult& r) {
    const HttpDownload& download = *t.Request.Download;
    std::string error;
    if (!t.BodyStarted && !StartBody(t))
        error = t.DownloadError;
    DownloadFile* file = t.File.get();
    if (error.empty() && !file)
        error = "no file was written";
    if (error.empty() && download.ExpectedBytes && file->Written != *download.ExpectedBytes)
        error = "the body ended after " + std::to_string(file->Written) + " of " +
                std::to_string(*download.ExpectedBytes) + " bytes";
    std::string digest = error.empty() ? file->Hash.HexDigest() : std::string();
    if (error.empty() && !download.ExpectedSha256.empty() && !EqualHex(digest, download.ExpectedSha256))
        error = "the body's SHA-256 does not match";
    if (error.empty())
        error = file->Commit(download.Path, download.Sync);
    if (!error.empty()) {
        r.Kind = HttpResultKind::OtherError;
        r.Error = std::move(error);
        return;
    }
    r.DownloadedBytes = file->Written;
    r.DownloadSha256 = std::move(digest);
}

// True when a transfer without a time-out of its own has broken one of its rules: no byte moved, either
// way, for its stall time; the whole request took longer than its deadline; or a download's stretch moved
// fewer bytes than its minimum rate asks. Polled once a frame rather than left to the transfer library,
// whose low-speed rule counts whole seconds.
bool HttpTransfers::CheckLimits(Transfer& t, std::chrono::steady_clock::time_point now) {
    if (!t.StallTimeout || !t.Easy)
        return false;
    using std::chrono::milliseconds;
    curl_off_t up = 0;
    curl_off_t down = 0;
    long headers = 0;
    curl_easy_getinfo(t.Easy, CURLINFO_SIZE_UPLOAD_T, &up);
    curl_easy_getinfo(t.Easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(t.Easy, CURLINFO_HEADER_SIZE, &headers);
    const curl_off_t moved = up + down + headers;
    if (t.Deadline && now - t.Started >= *t.Deadline) {
        t.LimitError = "no complete answer within " + std::to_string(t.Deadline->count()) + " ms";
        return true;
    }
    if (t.MinBytesPerSecond > 0 && now - t.WindowStart >= t.RateWindow) {
        const auto elapsed = std::chrono::duration_cast<milliseconds>(now - t.WindowStart);
        const auto needed =
            static_cast<double>(t.MinBytesPerSecond) * static_cast<double>(elapsed.count()) / 1000.0;
        if (static_cast<double>(moved - t.WindowMoved) < needed) {
            t.LimitError = "fewer than " + std::to_string(t.MinBytesPerSecond) +
                           " bytes a second moved for " + std::to_string(elapsed.count()) + " ms";
            return true;
        }
        t.WindowStart = now;
        t.WindowMoved = moved;
    }
    if (moved != t.Moved) {
        t.Moved = moved;
        t.LastMoved = now;
        return false;
    }
    if (now - t.LastMoved >= *t.StallTimeout) {
        t.LimitError = "no data moved for " + std::to_string(t.StallTimeout->count()) + " ms";
        return true;
    }
    return false;
}

bool HttpTransfers::HasDownload() const {
    return std::any_of(transfers_.begin(), transfers_.end(),
                       [](const auto& t) { return t.second->Request.Download.has_value(); });
}

// Downloads move only when the frame polls them, and between two polls a connection holds no more than
// its socket buffers: at 30 frames a second that would cap a download far below what the link carries,
// and a file finished in one frame would leave its successor to start in the next. So while a download
// is under way and bytes keep arriving, the poll goes round again, up to its budget.
void HttpTransfers::Poll() {
    if (polling_ || shut_ || transfers_.empty())
        return;
    auto self = shared_from_this();  // a callback may destroy the client
    polling_ = true;
    const auto budget = NetSettings::Current().HttpDownloadPollBudget;
    const auto until = std::chrono::steady_clock::now() + budget;
    Round();
    while (!shut_ && budget.count() > 0 && HasDownload() && std::chrono::steady_clock::now() < until) {
        // A short wait lets a file started by a completion (its request just sent) get its answer.
        int ready = 0;
        if (curl_multi_wait(multi_, nullptr, 0, 1, &ready) != CURLM_OK || ready == 0)
            break;
        Round();
    }
    polling_ = false;
}

// Moves every transfer on once and completes the finished ones.
void HttpTransfers::Round() {
    int running = 0;
    curl_multi_perform(multi_, &running);

    // Collect first, by id: a callback may free a transfer and a new one may get its handle's address.
    std::vector<std::pair<std::uint64_t, CURLcode>> finished;
    for (const auto& [id, t] : transfers_) {
        if (!t->Easy)
            finished.emplace_back(id, CURLE_OK);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        char* p = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &p);
        if (p)
            finished.emplace_back(reinterpret_cast<Transfer*>(p)->Id, msg->data.result);
    }
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [id, t] : transfers_) {
        const bool done =
            std::any_of(finished.begin(), finished.end(), [id = id](const auto& f) { return f.first == id; });
        if (!done && CheckLimits(*t, now))
            finished.emplace_back(id, CURLE_OPERATION_TIMEDOUT);
    }

    for (const auto& [id, code] : finished) {
        if (shut_)
            break;
        auto it = transfers_.find(id);
        if (it == transfers_.end())
            continue;  // cancelled by an earlier callback
        TransferPtr t = std::move(it->second);
        transfers_.erase(it);
        Detach(*t);
        HttpOperationPtr op = t->Operation;
        op->result_ = MakeResult(*t, code);
        HttpClient::Callback done = std::move(t->Done);
        t.reset();
        if (!done)
            continue;
        try {
            done(op->Result());
        } catch (const std::exception& e) {
            Log::Error("HTTP completion callback for {} failed: {}", RedactUserInfo(op->Url()), e.what());
        } catch (...) {
            Log::Error("HTTP completion callback for {} failed", RedactUserInfo(op->Url()));
        }
    }
}

// ---- HttpOperation ----------------------------------------------------------------------------------

void HttpOperation::Cancel() {
    if (IsDone())
        return;
    if (auto owner = owner_.lock())
        owner->Cancel(id_);
}

// ---- HttpClient -------------------------------------------------------------------------------------

HttpClient::HttpClient() : transfers_(std::make_shared<HttpTransfers>()) {
    transfers_->Start();
}

HttpClient::~HttpClient() {
    transfers_->Shutdown();
}

HttpOperationPtr HttpClient::Send(HttpRequest request, Callback done) {
    return transfers_->Send(std::move(request), std::move(done));
}

HttpOperationPtr HttpClient::Get(std::string url, Callback done) {
    return Send(HttpRequest::Get(std::move(url)), std::move(done));
}

void HttpClient::CancelAll() {
    transfers_->CancelAll();
}

std::size_t HttpClient::ActiveCount() const {
    return transfers_->ActiveCount();
}

void HttpClient::Poll() {
    transfers_->Poll();
}

}  // namespace Platform::Net
