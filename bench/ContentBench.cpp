// A label's download as the client runs it: the engine stepped at 30 frames a second on the real clock,
// the transfers moved on only at each frame's poll, from the loopback content server into a fresh disk
// cache (written aside, hashed, renamed). "vs_curl" is its throughput as a share of a plain libcurl
// fetch of the same files, one after another on one connection into memory, from the same server: how
// much the frame-paced polling, the checks and the disk cost. Both include the loopback server's own
// time.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "peers/ContentPeer.h"
#include "platform/content/ContentDelivery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/net/Sha256.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kFiles = 32;
constexpr std::size_t kFileBytes = 256 * 1024;
constexpr double kFrame = 1.0 / 30.0;

struct Server {
    TestPeers::ContentPeer peer;
    std::vector<std::string> paths;
    std::string catalog;
    std::int64_t bytes = 0;

    Server() {
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < kFiles; ++i) {
            std::string body(kFileBytes, '\0');
            for (std::size_t b = 0; b < body.size(); ++b)
                body[b] = static_cast<char>((b * 7 + static_cast<std::size_t>(i) * 13) & 0xff);
            const std::string path = "pack/file" + std::to_string(i) + ".bin";
            entries.push_back({{"address", "File/" + std::to_string(i)},
                               {"kind", "text"},
                               {"file", path},
                               {"size", body.size()},
                               {"sha256", Net::Sha256::Hex(body)},
                               {"labels", {"default"}}});
            peer.SetFile("bench", "v1", path, std::move(body));
            paths.push_back(path);
            bytes += static_cast<std::int64_t>(kFileBytes);
        }
        peer.SetCatalog("bench", "v1", "catalog", nlohmann::json{{"entries", entries}}.dump());
    }
};

Server& TheServer() {
    static Server server;
    return server;
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void* user) {
    *static_cast<std::size_t*>(user) += size * count;
    return size * count;
}

// Seconds for a plain fetch of every file of the label; the best of a few runs.
double PlainCurlSeconds() {
    static const double best = [] {
        Server& server = TheServer();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        CURL* easy = curl_easy_init();
        std::size_t received = 0;
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        double fastest = 1e9;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            for (const auto& path : server.paths) {
                const std::string url = server.peer.LoadPath("bench", "v1") + "/" + path;
                curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
                curl_easy_perform(easy);
            }
            fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
        }
        curl_easy_cleanup(easy);
        return fastest;
    }();
    return best;
}

// Steps the engine at 30 frames a second on the real clock until done() holds.
void FramesAt30(Engine& engine, const std::function<bool()>& done) {
    auto next = Clock::now();
    while (!done()) {
        engine.Step(kFrame);
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        std::this_thread::sleep_until(next);
    }
}

void BM_LabelDownloadAt30Fps(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    Server& server = TheServer();
    const double curlSeconds = PlainCurlSeconds();
    const fs::path cache = fs::temp_directory_path() / "hl-content-bench";
    double spent = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache);
        EngineScope engine;
        ContentDelivery::SetRemoteLoadPath(server.peer.LoadPath("bench", "v1"));
        ContentDelivery::SetCacheFolder(cache.string());
        auto update = ContentDelivery::UpdateCatalogs();
        FramesAt30(*engine, [&] { return update->IsDone(); });
        if (update->HasFailed()) {
            state.SkipWithError(update->Error().c_str());
            return;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        const auto first = engine->FrameNumber();
        auto download = ContentDelivery::Download(Content::Locations("default"));
        FramesAt30(*engine, [&] { return download->IsDone(); });
        spent += std::chrono::duration<double>(Clock::now() - start).count();
        frames += static_cast<int>(engine->FrameNumber() - first);
        if (download->HasFailed()) {
            state.SkipWithError(download->Error().c_str());
            return;
        }
    }
    fs::remove_all(cache);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(server.bytes * static_cast<std::int64_t>(state.iterations())));
    state.counters["frames"] = frames / runs;
    state.counters["vs_curl"] = curlSeconds / (spent / runs);
    state.counters["curl_MiB/s"] = static_cast<double>(server.bytes) / curlSeconds / (1024.0 * 1024.0);
}
BENCHMARK(BM_LabelDownloadAt30Fps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
