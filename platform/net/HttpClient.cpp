#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/net/NetSettings.h"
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
        // The stall rule: none for a request with a time-out of its own.
        std::optional<std::chrono::milliseconds> StallTimeout;
        curl_off_t Moved = -1;  // bytes moved either way, headers included, at the last poll
        std::chrono::steady_clock::time_point LastMoved;
        bool Stalled = false;

        ~Transfer() {
            if (Easy)
                curl_easy_cleanup(Easy);
            if (HeaderList)
                curl_slist_free_all(HeaderList);
        }
    };
    using TransferPtr = std::unique_ptr<Transfer>;

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::string Validate(const HttpRequest& request);
    bool Prepare(Transfer& t, const NetSettings& settings);
    static HttpResult MakeResult(Transfer& t, CURLcode code);
    static bool CheckStalled(Transfer& t, std::chrono::steady_clock::time_point now);
    void Detach(Transfer& t);

    CURLM* multi_ = nullptr;
    std::map<std::uint64_t, TransferPtr> transfers_;
    std::uint64_t nextId_ = 1;
    bool polling_ = false;
    bool shut_ = false;
    Subscription poll_;
};

std::size_t HttpTransfers::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t total = size * count;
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
    auto asLong = [](std::chrono::milliseconds d) {
        return d.count() > LONG_MAX ? LONG_MAX : static_cast<long>(std::max<std::int64_t>(d.count(), 1));
    };
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, asLong(settings.HttpConnectTimeout));
    if (r.Timeout && r.Timeout->count() > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, asLong(*r.Timeout));
    } else {
        t.StallTimeout = settings.HttpStallTimeout;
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
        } else {
            r.Kind = HttpResultKind::OtherError;
            r.Error = r.Status >= 400 ? "HTTP " + std::to_string(r.Status)
                                      : "unexpected HTTP status " + std::to_string(r.Status);
        }
        return r;
    }
    if (t.Stalled) {
        r.Kind = HttpResultKind::ConnectionError;
        r.Error = "no data moved for " + std::to_string(t.StallTimeout->count()) + " ms";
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

// True when a transfer under the stall rule has moved no byte, either way, for its stall time. Polled once
// a frame rather than left to the transfer library, whose low-speed rule counts whole seconds.
bool HttpTransfers::CheckStalled(Transfer& t, std::chrono::steady_clock::time_point now) {
    if (!t.StallTimeout || !t.Easy)
        return false;
    curl_off_t up = 0;
    curl_off_t down = 0;
    long headers = 0;
    curl_easy_getinfo(t.Easy, CURLINFO_SIZE_UPLOAD_T, &up);
    curl_easy_getinfo(t.Easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(t.Easy, CURLINFO_HEADER_SIZE, &headers);
    const curl_off_t moved = up + down + headers;
    if (moved != t.Moved) {
        t.Moved = moved;
        t.LastMoved = now;
        return false;
    }
    t.Stalled = now - t.LastMoved >= *t.StallTimeout;
    return t.Stalled;
}

void HttpTransfers::Poll() {
    if (polling_ || shut_ || transfers_.empty())
        return;
    auto self = shared_from_this();  // a callback may destroy the client
    polling_ = true;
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
        if (!done && CheckStalled(*t, now))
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
    polling_ = false;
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
