/*
 * Runs one configuration request at a time and answers typed lookups from the last good result.
 * Fetch marks the state pending, arms a deadline checked on each main thread poll, and sends the
 * request. Either OnAnswer or the deadline then ends it through Complete, which clears the request
 * and raises the event. The getters read only the stored values, so they work before, during and
 * after a fetch.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

namespace Platform::RemoteConfig {

namespace {

struct State {
    std::string BaseUrl{DevelopmentBaseUrl};
    double Timeout = DefaultTimeoutSeconds;
    std::string Environment;
    FetchStatus Status = FetchStatus::None;
    nlohmann::json Values = nlohmann::json::object();
    Event<FetchStatus> Completed;
    std::unique_ptr<Net::HttpClient> Client;
    Net::HttpOperationPtr Operation;
    Subscription Watch;
    // On the clock of Time::realtimeSinceStartup, in seconds; it matters only while the status is
    // Pending.
    double Deadline = 0;
};

State& Current() {
    return EngineLocal<State>();
}

// The one way out of a pending fetch. On a timeout the request still exists and is cancelled;
// after an answer it has already been reset. The status is set before the event is raised, so a
// handler reads the final result and may start another fetch.
void Complete(FetchStatus status) {
    State& state = Current();
    state.Watch = {};
    if (state.Operation)
        state.Operation->Cancel();
    state.Operation.reset();
    state.Status = status;
    state.Completed(status);
}

void Fail(std::string_view reason) {
    Log::Warning("remote configuration fetch failed: {}", Log::OneLine(std::string(reason)));
    Complete(FetchStatus::Failed);
}

void OnAnswer(const Net::HttpResult& result) {
    State& state = Current();
    // Released first, so that Complete does not cancel a request that has already finished.
    state.Operation.reset();
    if (!result.Succeeded())
        return Fail(result.Error);
    std::string error;
    auto answer = Json::Parse(std::span<const std::uint8_t>(result.Body), error);
    if (!answer)
        return Fail("unreadable answer: " + error);
    auto values = Json::Object(*answer, "values");
    if (!values.Problem.empty())
        return Fail(values.Problem);
    if (!values.Value)
        return Fail("answer has no values");
    // Replaces the whole set, so keys missing from the new answer fall back to defaults. It
    // happens after the last check, which is how a failed fetch keeps the old values, and before
    // Complete, so handlers read the new ones.
    state.Values = **values.Value;
    Log::Info("remote configuration fetched: {} values", state.Values.size());
    Complete(FetchStatus::Success);
}

// Starts from an explicit object because a default json value is null: no attributes must be sent
// as {}.
nlohmann::json ToJson(const Attributes& attributes) {
    auto object = nlohmann::json::object();
    for (const auto& [name, value] : attributes)
        object[name] = value;
    return object;
}

// Points into the stored values, so the result must not be kept across a later successful fetch. A
// null value counts as absent.
const nlohmann::json* Value(std::string_view key) {
    const nlohmann::json* value = Json::Find(Current().Values, key);
    return value && !value->is_null() ? value : nullptr;
}

// An operator's typo should show in the log, not only as a default that silently took its place.
void WrongType(std::string_view key, std::string_view expected) {
    Log::Warning("remote configuration value \"{}\" is not {}: using the default",
                 Log::OneLine(std::string(key)), expected);
}

}  // namespace

std::string_view FetchStatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::None:
            return "None";
        case FetchStatus::Failed:
            return "Failed";
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Pending:
            return "Pending";
    }
    return "Unknown";
}

const std::string& BaseUrl() {
    return Current().BaseUrl;
}

void SetBaseUrl(std::string baseUrl) {
    // Fetch appends "/config", so an address left with its slash would get two in a row. A fetch
    // already pending keeps the address it was sent to.
    while (!baseUrl.empty() && baseUrl.back() == '/')
        baseUrl.pop_back();
    Current().BaseUrl = std::move(baseUrl);
}

double Timeout() {
    return Current().Timeout;
}

void SetTimeout(double seconds) {
    // NaN fails this comparison too and is ignored. A new timeout applies from the next fetch, as
    // a pending one has its deadline fixed.
    if (seconds > 0)
        Current().Timeout = seconds;
}

const std::string& Environment() {
    return Current().Environment;
}

void SetEnvironment(std::string id) {
    Current().Environment = std::move(id);
}

bool Fetch(const Attributes& userAttributes, const Attributes& appAttributes) {
    State& state = Current();
    if (state.Status == FetchStatus::Pending)
        return false;
    if (!state.Client)
        state.Client = std::make_unique<Net::HttpClient>();
    // The user's attributes (the device id among them) are secrets: over plain http to another machine
    // the configuration is still asked for, without them.
    const std::string url = state.BaseUrl + "/config";
    nlohmann::json user = ToJson(userAttributes);
    // With no user attributes there is nothing to hold back, so the address is not checked and no
    // warning is logged.
    if (!user.empty() && !Net::KeepsSecrets(url)) {
        Log::Warning(
            "remote configuration: the user attributes are held back, they are not sent over plain "
            "http to {}",
            Net::LoggableOrigin(url));
        user = nlohmann::json::object();
    }
    nlohmann::json body = {
        {"environment", state.Environment}, {"user", user}, {"app", ToJson(appAttributes)}};
    // Status, deadline and watch are in place before the request goes out, so its answer finds a
    // complete pending state. Started at 12 s with the default 10 s, the fetch fails at the first
    // poll at or after 22 s.
    state.Status = FetchStatus::Pending;
    state.Deadline = Time::realtimeSinceStartup() + state.Timeout;
    state.Watch = MainThread::OnPoll().Subscribe([] {
        if (Current().Status == FetchStatus::Pending && Time::realtimeSinceStartup() >= Current().Deadline)
            Fail("no answer in time");
    });
    state.Operation =
        state.Client->Send(Net::HttpRequest::Post(url, body.dump(), "application/json"), OnAnswer);
    return true;
}

FetchStatus LastStatus() {
    return Current().Status;
}

Event<FetchStatus>& OnFetchCompleted() {
    return Current().Completed;
}

std::string GetString(std::string_view key, std::string defaultValue) {
    const nlohmann::json* value = Value(key);
    if (value && value->is_string())
        return value->get<std::string>();
    // Reached with a value only when its type is wrong; an absent key skips the warning.
    if (value)
        WrongType(key, "a text");
    return defaultValue;
}

bool GetBool(std::string_view key, bool defaultValue) {
    const nlohmann::json* value = Value(key);
    if (value && value->is_boolean())
        return value->get<bool>();
    if (value)
        WrongType(key, "true or false");
    return defaultValue;
}

std::string GetJsonText(std::string_view key, std::string defaultValue) {
    const nlohmann::json* value = Value(key);
    if (!value)
        return defaultValue;
    // A text comes back without quotes, while other types are serialised: the list [1, 2] gives
    // "[1,2]". Since any type fits, there is no type warning here.
    return value->is_string() ? value->get<std::string>() : value->dump();
}

}  // namespace Platform::RemoteConfig
