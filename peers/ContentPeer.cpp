/*
 * Serves files held in memory over HTTP on the loopback address, with faults per path and an
 * optional throughput cap. Each accepted socket becomes a Connection, kept alive by its own
 * pending handlers, that goes from Read through OnRequest, WriteHead and WriteBody and back to
 * Read while the client keeps the connection open. Lookup joins the two sides: under mutex_ it
 * counts the request and takes a snapshot of body, fault and cap, so a setter called during an
 * answer affects later requests only. Impl owns the listener and the stalled connections.
 */
#include "peers/ContentPeer.h"

#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
// GCC 12 at -O2 sees Beast's empty content length (boost::none) as maybe uninitialised once the parser
// is inlined here: a known false positive of its flow analysis, silenced for Beast's headers alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/beast/http.hpp>
#pragma GCC diagnostic pop
#include <utility>
#include <vector>

#include "peers/Loopback.h"
#include "platform/net/Sha256.h"

namespace TestPeers {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Files, faults and counts share this key, and it has to equal the request path character for
// character: bucket "b", badge "v1" and file "a.json" give "/b/v1/a.json".
std::string Key(std::string_view bucket, std::string_view badge, std::string_view file) {
    std::string key = "/";
    key.append(bucket).append("/").append(badge).append("/").append(file);
    return key;
}

// A forced status outside this list still makes a valid status line, such as "418 Status".
std::string Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

constexpr std::size_t kChunk = 16 * 1024;

}  // namespace

// A null Body means that no file is stored at the path, and a zero Fault.Status means no forced
// error. The body is shared and const, so replacing the file during a transfer leaves the bytes
// being sent intact.
struct ContentPeer::Answer {
    int Status = 200;
    std::shared_ptr<const std::string> Body;
    ContentFault Fault;
    std::size_t Throughput = 0;
};

// One connection: read a request, write its answer a chunk at a time, then the next request.
class ContentPeer::Connection : public std::enable_shared_from_this<Connection> {
public:
    using Lookup = std::function<ContentPeer::Answer(const std::string&)>;
    Connection(tcp::socket socket, Lookup lookup, std::vector<std::shared_ptr<Connection>>& silent,
               std::chrono::milliseconds idle)
        : socket_(std::move(socket)),
          timer_(socket_.get_executor()),
          deadline_(socket_.get_executor()),
          lookup_(std::move(lookup)),
          silent_(silent),
          idle_(idle) {
        // The head and the body go out in separate writes: without this, the body would wait for the
        // client's delayed acknowledgement of the head.
        beast::error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
    }

    void Read() {
        // A Beast parser reads one message, so each request on a kept connection needs a new one.
        // buffer_ is kept, because it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(64 * 1024);  // requests are GETs: anything bigger is not one of ours
        // A client that sends no whole request in time gives its descriptor back.
        deadline_.expires_after(idle_);
        // Cancelling the timer runs this handler with an error, which is why only a clean expiry
        // closes. The wait also covers the idle time between two requests on one connection.
        deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec)
                self->Close();
        });
        http::async_read(
            socket_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRequest(ec); });
    }

private:
    // May run twice, once from the deadline and again from the read that it breaks off, so errors
    // are ignored.
    void Close() {
        beast::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
    }

    void OnRequest(beast::error_code ec) {
        // The deadline is for the request alone; left running, it would cut off a slow or delayed
        // answer.
        deadline_.cancel();
        if (ec)
            return Close();
        const auto& req = parser_->get();
        keepAlive_ = req.keep_alive();
        std::string target(req.target());
        // The query is not part of the key: "/b/v1/a.json?x=1" looks up "/b/v1/a.json". Without a
        // question mark, find gives npos and substr keeps the whole target.
        answer_ = lookup_(target.substr(0, target.find('?')));
        // The forced error comes before the missing-file check, so it applies to paths without a
        // file too.
        if (answer_.Fault.Status != 0) {
            answer_.Status = answer_.Fault.Status;
            answer_.Body = std::make_shared<const std::string>("forced error");
        }
        if (!answer_.Body) {
            answer_.Status = 404;
            answer_.Body = std::make_shared<const std::string>("no such file");
        }
        // The stored file is shared, so a copy is altered. XOR with a non-zero value changes every
        // byte (0x41 becomes 0x1b) but not the length, so the answer stays well formed and only
        // its content is wrong.
        if (answer_.Status == 200 && answer_.Fault.WrongBytes) {
            std::string wrong = *answer_.Body;
            for (char& c : wrong)
                c = static_cast<char>(c ^ 0x5a);
            answer_.Body = std::make_shared<const std::string>(std::move(wrong));
        }
        // The length is that of the full body even when a fault will cut it short, so the client
        // can tell that bytes are missing. The head is a member because async_write does not copy
        // the buffer it is given.
        head_ = "HTTP/1.1 " + std::to_string(answer_.Status) + " " + Reason(answer_.Status) +
                "\r\nContent-Length: " + std::to_string(answer_.Body->size()) +
                "\r\nContent-Type: application/octet-stream\r\nConnection: " +
                (keepAlive_ ? "keep-alive" : "close") + "\r\n\r\n";
        sent_ = 0;
        if (answer_.Fault.Delay.count() > 0) {
            timer_.expires_after(answer_.Fault.Delay);
            timer_.async_wait([self = shared_from_this()](beast::error_code e) {
                if (e)
                    return self->Close();
                self->WriteHead();
            });
            return;
        }
        WriteHead();
    }

    void WriteHead() {
        asio::async_write(socket_, asio::buffer(head_),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return self->Close();
                              // The throughput clock starts once the head is out, so a delay
                              // before it earns no allowance for the body.
                              self->started_ = std::chrono::steady_clock::now();
                              self->WriteBody();
                          });
    }

    // The next chunk, cut at a drop or stall point and held back to the throughput cap.
    void WriteBody() {
        const std::string& body = *answer_.Body;
        const ContentFault& fault = answer_.Fault;
        std::size_t limit = body.size();
        if (answer_.Status == 200 && fault.DropAfter)
            limit = std::min(limit, *fault.DropAfter);
        if (answer_.Status == 200 && fault.StallAfter)
            limit = std::min(limit, *fault.StallAfter);
        // An empty body ends here at once, without a write.
        if (sent_ >= limit) {
            // A stall point at or past the end of the body has no effect, and the answer ends
            // normally.
            if (answer_.Status == 200 && fault.StallAfter && *fault.StallAfter < body.size()) {
                // No handler is pending any more, so this reference is all that keeps the socket
                // from being destroyed and thereby closed.
                silent_.push_back(shared_from_this());  // open and silent until the peer goes
                return;
            }
            // Fewer bytes than announced means a drop, and closing is how the client sees it.
            if (sent_ < body.size() || !keepAlive_)
                return Close();
            return Read();
        }
        if (answer_.Throughput > 0) {
            // Bytes allowed by now at the cap; wait for the next chunk's worth when ahead of it.
            const auto elapsed = std::chrono::steady_clock::now() - started_;
            const double seconds = std::chrono::duration<double>(elapsed).count();
            const auto allowed = static_cast<std::size_t>(seconds * static_cast<double>(answer_.Throughput));
            if (allowed <= sent_) {
                // A step is a fiftieth of a second's worth, at most one chunk and at least one
                // byte. At 1000 bytes per second it is 20 bytes, so the first wait ends 0.02 s
                // after the start; at 10 the division gives 0 and the minimum of 1 makes it 0.1 s.
                const std::size_t step =
                    std::min<std::size_t>(kChunk, std::max<std::size_t>(answer_.Throughput / 50, 1));
                const double due =
                    static_cast<double>(sent_ + step) / static_cast<double>(answer_.Throughput);
                // The time is measured from the start of the body, not from now, so late timers do
                // not add up.
                timer_.expires_at(started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double>(due)));
                timer_.async_wait([self = shared_from_this()](beast::error_code e) {
                    if (e)
                        return self->Close();
                    self->WriteBody();
                });
                return;
            }
            limit = std::min(limit, allowed);
        }
        // Both returns above ensure that limit is greater than sent_, so the unsigned subtraction
        // cannot wrap and each write makes progress.
        const std::size_t n = std::min(kChunk, limit - sent_);
        asio::async_write(socket_, asio::buffer(body.data() + sent_, n),
                          [self = shared_from_this()](beast::error_code ec, std::size_t written) {
                              if (ec)
                                  return self->Close();
                              self->sent_ += written;
                              self->WriteBody();
                          });
    }

    tcp::socket socket_;
    asio::steady_timer timer_;     // delays and the throughput cap
    asio::steady_timer deadline_;  // the request's arrival
    Lookup lookup_;
    // Refers to the list in Impl, which has to outlive the use made of it here.
    std::vector<std::shared_ptr<Connection>>& silent_;
    // Taken when the connection is accepted, so a later SetIdleTimeout reaches new connections
    // only.
    const std::chrono::milliseconds idle_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    ContentPeer::Answer answer_;
    std::string head_;
    std::size_t sent_ = 0;
    bool keepAlive_ = true;
    std::chrono::steady_clock::time_point started_;
};

class ContentPeer::Impl {
public:
    Impl(std::uint16_t port, ContentPeer& peer) : listener_(port) {
        // Started in the body because the callback uses silent_, which is built after listener_.
        listener_.Start([this, &peer](tcp::socket socket) {
            std::make_shared<Connection>(
                std::move(socket), [&peer](const std::string& path) { return peer.Lookup(path); }, silent_,
                std::chrono::milliseconds(peer.idleMs_.load()))
                ->Read();
        });
    }
    // The list belongs to the listener's thread, so the listener is stopped before the list is
    // touched here.
    ~Impl() {
        listener_.Stop();
        silent_.clear();
    }
    std::uint16_t Port() const { return listener_.Port(); }

private:
    LoopbackListener listener_;
    std::vector<std::shared_ptr<Connection>> silent_;  // the listener's thread
};

ContentPeer::ContentPeer(std::uint16_t port) : impl_(std::make_unique<Impl>(port, *this)) {}

ContentPeer::~ContentPeer() {
    // The listener's callbacks use the mutex and the tables of this object, so it is taken down
    // explicitly while they still exist.
    impl_.reset();
}

std::uint16_t ContentPeer::Port() const {
    return impl_->Port();
}

std::string ContentPeer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(Port());
}

// There is no trailing slash: a client that appends "/" and a file name arrives at the path Key
// builds.
std::string ContentPeer::LoadPath(std::string_view bucket, std::string_view badge) const {
    std::string url = BaseUrl();
    url.append("/").append(bucket).append("/").append(badge);
    return url;
}

void ContentPeer::SetFile(std::string_view bucket, std::string_view badge, std::string_view file,
                          std::string bytes) {
    std::lock_guard lock(mutex_);
    files_.insert_or_assign(Key(bucket, badge, file), std::make_shared<const std::string>(std::move(bytes)));
}

void ContentPeer::RemoveFile(std::string_view bucket, std::string_view badge, std::string_view file) {
    std::lock_guard lock(mutex_);
    files_.erase(Key(bucket, badge, file));
}

void ContentPeer::SetCatalog(std::string_view bucket, std::string_view badge, std::string_view name,
                             std::string json) {
    // The hash is taken before the text is moved into its file.
    const std::string hash = HashOf(json);
    SetFile(bucket, badge, std::string(name) + ".hash", hash);
    SetFile(bucket, badge, std::string(name) + ".json", std::move(json));
}

// The path needs no file. The fault applies to each request for it until it is replaced or
// ClearFaults runs.
void ContentPeer::SetFault(std::string_view bucket, std::string_view badge, std::string_view file,
                           ContentFault fault) {
    std::lock_guard lock(mutex_);
    faults_.insert_or_assign(Key(bucket, badge, file), fault);
}

void ContentPeer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// Zero lifts the cap. Each connection measures its own progress, so two at 1000 bytes per second
// may take 2000 together.
void ContentPeer::SetThroughput(std::size_t bytesPerSecond) {
    std::lock_guard lock(mutex_);
    throughput_ = bytesPerSecond;
}

std::size_t ContentPeer::RequestCount(std::string_view bucket, std::string_view badge,
                                      std::string_view file) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(Key(bucket, badge, file));
    return it == counts_.end() ? 0 : it->second;
}

std::size_t ContentPeer::TotalRequests() const {
    std::lock_guard lock(mutex_);
    return total_;
}

std::vector<std::string> ContentPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_.Copy();
}

// Files and faults stay; the counts, the journal and the total are reset under one lock so that
// they agree.
void ContentPeer::ClearCounts() {
    std::lock_guard lock(mutex_);
    counts_.clear();
    requests_.Clear();
    total_ = 0;
}

void ContentPeer::SetJournalLimits(JournalLimits limits) {
    std::lock_guard lock(mutex_);
    requests_.SetLimits(limits);
}

void ContentPeer::SetIdleTimeout(std::chrono::milliseconds timeout) {
    idleMs_ = timeout.count();
}

std::string ContentPeer::HashOf(std::string_view bytes) {
    return Platform::Net::Sha256::Hex(bytes);
}

ContentPeer::Answer ContentPeer::Lookup(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Paths nobody set up are counted too (a test may ask how often a missing file was asked for), up
    // to a bound: a client asking for endless made-up paths must not grow the table without end.
    const bool known = files_.contains(path) || faults_.contains(path) || counts_.contains(path);
    // With the table full, a new path that has neither file nor fault is still answered,
    // journalled and added to the total, but RequestCount gives 0 for it.
    if (known || counts_.size() < kCountedPaths)
        ++counts_[path];
    requests_.Add(path);
    ++total_;
    Answer answer;
    answer.Throughput = throughput_;
    if (auto it = files_.find(path); it != files_.end())
        answer.Body = it->second;
    if (auto it = faults_.find(path); it != faults_.end())
        answer.Fault = it->second;
    return answer;
}

}  // namespace TestPeers
