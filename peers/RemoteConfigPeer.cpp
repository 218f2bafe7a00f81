/*
 * Answers configuration fetches over HTTP from settings that can change while the peer runs. The
 * setters store values and faults under mutex_; Answer, the handler for POST /config, takes the
 * same mutex, checks the body, records the fetch and builds the response from the settings of that
 * moment.
 */
#include "peers/RemoteConfigPeer.h"

#include <utility>

#include "peers/Redact.h"
#include "platform/engine/Json.h"

namespace TestPeers {

RemoteConfigPeer::RemoteConfigPeer(std::uint16_t port) : http_(port) {
    http_.Route("POST", "/config", [this](const HttpPeerRequest& request) { return Answer(request); });
}

void RemoteConfigPeer::SetValues(const std::string& environment, nlohmann::json values) {
    std::lock_guard lock(mutex_);
    values_[environment] = std::move(values);
}

void RemoteConfigPeer::SetDefaultValues(nlohmann::json values) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(values);
}

void RemoteConfigPeer::FailWith(int status) {
    std::lock_guard lock(mutex_);
    failStatus_ = status;
}

void RemoteConfigPeer::AnswerWith(std::string body) {
    std::lock_guard lock(mutex_);
    rawBody_ = std::move(body);
}

void RemoteConfigPeer::SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
}

void RemoteConfigPeer::SetNoAnswer(bool never) {
    std::lock_guard lock(mutex_);
    never_ = never;
}

std::vector<RemoteConfigPeer::Received> RemoteConfigPeer::Fetches() const {
    std::lock_guard lock(mutex_);
    return fetches_.Copy();
}

void RemoteConfigPeer::SetJournalLimits(JournalLimits limits) {
    {
        // The lock ends with this block, so an Answer waiting for it can go on whatever the http_
        // call below does.
        std::lock_guard lock(mutex_);
        fetches_.SetLimits(limits);
    }
    http_.SetJournalLimits(limits);
}

void RemoteConfigPeer::SetRedactSecrets(bool redact) {
    {
        std::lock_guard lock(mutex_);
        redact_ = redact;
    }
    http_.SetRedactSecrets(redact);
}

HttpPeerResponse RemoteConfigPeer::Answer(const HttpPeerRequest& request) {
    std::lock_guard lock(mutex_);
    // Depth-limited: copying or printing a value recurses once per level, so a body of nested brackets
    // must be refused while it is read.
    std::string unreadable;
    // A body that does not parse becomes null and fails the object test below, so both cases share
    // one 400.
    const nlohmann::json body = Platform::Json::Parse(request.Body, unreadable).value_or(nlohmann::json());
    if (!body.is_object())
        return HttpPeerResponse::Text(400, "body is not a JSON object");
    // A member of another type must not throw on the peer's thread (the sandbox serves any client).
    const auto environment = body.find("environment");
    if (environment != body.end() && !environment->is_string())
        return HttpPeerResponse::Text(400, "environment is not a text");
    // With a string default, value() throws if the member has another type, hence the check above;
    // a missing environment reads as "".
    Received received{body.value("environment", std::string()), body.value("user", nlohmann::json()),
                      body.value("app", nlohmann::json()), request.Body.size()};
    // The lookup below uses received, so redaction touches the journal's copy alone.
    Received kept = received;
    if (redact_) {
        RedactValue(kept.User);
        RedactValue(kept.App);
    }
    fetches_.Add(std::move(kept));
    HttpPeerResponse response;
    // The first match wins: after FailWith(503) and AnswerWith("x") a fetch gets 503. contains()
    // must come before values_[...], which would insert a null for an unknown environment and make
    // it known from then on.
    if (failStatus_ != 0)
        response = HttpPeerResponse::Text(failStatus_, "forced error");
    else if (!rawBody_.empty())
        response = HttpPeerResponse::Json(200, rawBody_);
    else if (values_.contains(received.Environment))
        response =
            HttpPeerResponse::Json(200, nlohmann::json{{"values", values_[received.Environment]}}.dump());
    else if (!defaults_.is_null())
        response = HttpPeerResponse::Json(200, nlohmann::json{{"values", defaults_}}.dump());
    else
        response = HttpPeerResponse::Text(404, "unknown environment");
    // Set last so that both apply to whichever answer was chosen above; the 400 returns have
    // already left.
    response.Delay = delay_;
    response.NeverAnswer = never_;
    return response;
}

}  // namespace TestPeers
