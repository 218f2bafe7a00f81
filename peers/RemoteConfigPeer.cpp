#include "peers/RemoteConfigPeer.h"

#include <utility>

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
    return fetches_;
}

HttpPeerResponse RemoteConfigPeer::Answer(const HttpPeerRequest& request) {
    std::lock_guard lock(mutex_);
    auto body = nlohmann::json::parse(request.Body, nullptr, false);
    if (!body.is_object())
        return HttpPeerResponse::Text(400, "body is not a JSON object");
    // A member of another type must not throw on the peer's thread (the sandbox serves any client).
    const auto environment = body.find("environment");
    if (environment != body.end() && !environment->is_string())
        return HttpPeerResponse::Text(400, "environment is not a text");
    Received received{body.value("environment", std::string()), body.value("user", nlohmann::json()),
                      body.value("app", nlohmann::json())};
    fetches_.push_back(received);
    HttpPeerResponse response;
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
    response.Delay = delay_;
    response.NeverAnswer = never_;
    return response;
}

}  // namespace TestPeers
