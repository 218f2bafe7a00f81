#pragma once
// A loopback remote configuration service: values per environment id, and the faults a test asks for
// (an error status, a delay, no answer, a raw body in place of the answer). Records what every fetch
// sent, within the journal's limits (Journal.h) and, with secrets redacted, without the device
// identifier or any other secret member (Redact.h). Bodies are read with the depth-limited reader: a
// body of nested brackets is answered 400 like any other that is not an object. Guarded: any thread.
//
// Protocol: POST /config with {"environment": id, "user": {...}, "app": {...}}, answered with
// {"values": {...}} of that environment (or the defaults, for an environment without values of its own).
#include <chrono>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "peers/HttpPeer.h"
#include "peers/Journal.h"

namespace TestPeers {

class RemoteConfigPeer {
public:
    struct Received {
        std::string Environment;
        nlohmann::json User;
        nlohmann::json App;
        std::size_t Bytes = 0;  // the request body's length, what it costs the journal
    };

    // Port 0: one the system picks. Throws boost::system::system_error when a fixed port is taken.
    explicit RemoteConfigPeer(std::uint16_t port = 0);

    std::string BaseUrl() const { return http_.BaseUrl(); }
    HttpPeer& Http() { return http_; }

    // An environment without values is unknown: its fetches get 404, unless there are defaults.
    void SetValues(const std::string& environment, nlohmann::json values);
    // The values of every environment that has none of its own (a sandbox that serves whichever
    // environment the client asks for); null clears.
    void SetDefaultValues(nlohmann::json values);
    void FailWith(int status);          // every answer; 0 clears
    void AnswerWith(std::string body);  // sent with 200 as it stands; empty clears
    void SetDelay(std::chrono::milliseconds delay);
    void SetNoAnswer(bool never);

    std::vector<Received> Fetches() const;  // the kept ones, oldest first
    void SetJournalLimits(JournalLimits limits);
    void SetRedactSecrets(bool redact);

private:
    HttpPeerResponse Answer(const HttpPeerRequest& request);

    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();
    nlohmann::json defaults_;
    int failStatus_ = 0;
    std::string rawBody_;
    std::chrono::milliseconds delay_{0};
    bool never_ = false;
    bool redact_ = false;
    Journal<Received> fetches_;
    HttpPeer http_;  // last: stops before the state it reads goes
};

inline std::size_t JournalBytes(const RemoteConfigPeer::Received& received) {
    return sizeof received + received.Environment.size() + received.Bytes;
}

}  // namespace TestPeers
