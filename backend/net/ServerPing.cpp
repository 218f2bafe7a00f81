/*
 * Measures one server's latency by sending requests one after another, with the frame loop driving
 * it. StartPing clears the state and sends the first request; CheckProgress must then be called
 * repeatedly, since a finished request is noticed only there. Send replaces Operation and restarts
 * Watch together, so each sample belongs to the request now pending. Once Times holds RequestCount
 * samples, PingTime is computed and further calls return at once.
 */
#include "backend/net/ServerPing.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/Url.h"

namespace Backend {

void ServerPing::Stopwatch::Restart() {
    started_ = Platform::Time::realtimeSinceStartup();
    elapsed_ = 0.0;
    running_ = true;
}

void ServerPing::Stopwatch::Stop() {
    if (!running_)
        return;
    elapsed_ = Platform::Time::realtimeSinceStartup() - started_;
    running_ = false;
}

double ServerPing::Stopwatch::ElapsedMilliseconds() const {
    // While running this reads the clock live; after Stop it gives the frozen value, so repeated
    // reads agree.
    const double seconds = running_ ? Platform::Time::realtimeSinceStartup() - started_ : elapsed_;
    return seconds * 1000.0;
}

ServerPing::ServerPing(ServerInfo info, std::shared_ptr<Platform::Net::HttpClient> http,
                       std::int32_t requestCount)
    : Info(std::move(info)), RequestCount(requestCount), http_(std::move(http)) {}

ServerPing::~ServerPing() {
    if (Operation)
        Operation->Cancel();
}

void ServerPing::StartPing() {
    Times.clear();
    IsDone = false;
    PingTime = 0.0;
    Send();
}

void ServerPing::Send() {
    if (Operation)
        Operation->Cancel();  // a restart must not leave an earlier request running unseen
    Operation = http_ ? http_->Send(Platform::Net::HttpRequest::Get(Info.Url).WithTimeout(Timeout)) : nullptr;
    Watch.Restart();
}

void ServerPing::CheckProgress() {
    if (IsDone || !Operation || !Operation->IsDone())
        return;
    if (Operation->Result().Succeeded()) {
        Watch.Stop();
        const double sample = Watch.ElapsedMilliseconds();
        Times.push_back(sample);
        // Name and address come from the operators' list: kept to one line.
        Platform::Log::Info("ping done {0}: {1}({2}) : {3}", Times.size(), Platform::Log::OneLine(Info.Name),
                            Platform::Net::LoggableAddress(Info.Url), sample);
        // std::cmp_less compares the unsigned size with the signed count by value, so a negative
        // count is not converted to a huge one.
        if (std::cmp_less(Times.size(), RequestCount)) {
            Operation.reset();  // finished: nothing to cancel
            Send();
        }
    } else {
        // The failed request stays the pending one: every later frame adds another failure until done.
        Times.push_back(FailedSampleMs);
    }
    IsDone = !std::cmp_less(Times.size(), RequestCount);
    if (IsDone)
        PingTime = LatencyOf(Times);
}

double ServerPing::LatencyOf(std::vector<double> times) {
    if (times.empty())
        return 0.0;
    if (times.size() == 1)
        return times.front();
    // Descending order puts the slowest sample first, where the sum skips it: 40, 90, 50 becomes
    // 90, 50, 40, and (50 + 40) / 2 gives 45.
    std::sort(times.begin(), times.end(), std::greater<>());
    const double sum = std::accumulate(times.begin() + 1, times.end(), 0.0);
    return sum / static_cast<double>(times.size() - 1);
}

}  // namespace Backend
