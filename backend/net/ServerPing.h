#pragma once
// The latency probe of one game server: RequestCount plain GET requests to its Url, one after the other,
// each timed from the frame it was sent to the frame its answer is noticed. A request that fails (no
// connection, time-out, an error status) counts as FailedSampleMs and is never sent again, so a dead
// server still finishes after RequestCount frames. The latency is the mean of all samples but the
// slowest.
//
// The stopwatch reads the engine's real-time clock, which the frame loop advances (a manual clock in
// tests), so a sample includes up to one frame of waiting. Main thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/net/ServerInfo.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpOperation.h"

namespace Backend {

class ServerPing {
public:
    static constexpr std::int32_t DefaultRequestCount = 5;
    static constexpr double FailedSampleMs = 10000.0;
    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    // Measures elapsed time on Platform::Time::realtimeSinceStartup.
    class Stopwatch {
    public:
        void Restart();  // from zero, running
        void Stop();
        bool IsRunning() const { return running_; }
        double ElapsedMilliseconds() const;

    private:
        double started_ = 0.0;
        double elapsed_ = 0.0;
        bool running_ = false;
    };

    ServerPing(ServerInfo info, std::shared_ptr<Platform::Net::HttpClient> http,
               std::int32_t requestCount = DefaultRequestCount);
    // A probe that is dropped (a new list, the menu closed) stops its request rather than leave it
    // running for up to the time-out. One probe owns its request, so it is not copied.
    ~ServerPing();
    ServerPing(const ServerPing&) = delete;
    ServerPing& operator=(const ServerPing&) = delete;

    ServerInfo Info;
    std::int32_t RequestCount = DefaultRequestCount;
    std::vector<double> Times;  // milliseconds, in the order taken
    Stopwatch Watch;
    Platform::Net::HttpOperationPtr Operation;  // the request being measured (or the failed one)
    bool IsDone = false;
    double PingTime = 0.0;  // milliseconds, once IsDone
    // Time-out of each probe request.
    std::chrono::milliseconds Timeout = DefaultTimeout;

    // Clears the samples and sends the first request.
    void StartPing();
    // Once a frame while probing: takes the sample of a finished request and sends the next one.
    void CheckProgress();

    // The latency of a full set of samples: the mean of all but the largest. One sample is its own
    // latency; none gives 0.
    static double LatencyOf(std::vector<double> times);

private:
    void Send();

    std::shared_ptr<Platform::Net::HttpClient> http_;
};

}  // namespace Backend
