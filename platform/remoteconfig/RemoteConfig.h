#pragma once
// The remote configuration of the current engine: values an operator sets per environment, fetched once
// at boot and read with defaults.
//
//   RemoteConfig::SetEnvironment("production");
//   auto done = RemoteConfig::OnFetchCompleted().Subscribe([](RemoteConfig::FetchStatus status) { ... });
//   RemoteConfig::Fetch({{"deviceId", id}}, {{"version", "1.4.0"}});
//   bool maintenance = RemoteConfig::GetBool("maintenance", false);
//
// Protocol: POST <BaseUrl>/config with the JSON body {"environment": id, "user": {...}, "app": {...}};
// the answer is {"values": {key: value, ...}}. Any error status, a connection error, an unreadable or
// too deep body, or no answer within Timeout() on the engine clock fails the fetch.
//
// A fetch completes exactly once, with Success or Failed, raised from the frame loop (never inside
// Fetch). While one is pending, Fetch starts nothing and returns false: the pending fetch's completion is
// the answer for both. Values are those of the last successful fetch; a failed fetch keeps them.
// Attributes are never logged: the device id among them is a secret. For the same reason the user's
// attributes go only over https or to this machine; to a plain http address elsewhere the fetch is sent
// without them, and one warning says so. Main thread only.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace Platform::RemoteConfig {

enum class FetchStatus { None, Failed, Success, Pending };
std::string_view FetchStatusName(FetchStatus status);

using Attributes = std::map<std::string, std::string>;

// The development environment's service on this machine.
inline constexpr std::string_view DevelopmentBaseUrl = "http://127.0.0.1:18091";
inline constexpr double DefaultTimeoutSeconds = 10.0;

// Settings of the current engine; trailing slashes are dropped from the address.
const std::string& BaseUrl();
void SetBaseUrl(std::string baseUrl);
double Timeout();
void SetTimeout(double seconds);  // ignored unless > 0
const std::string& Environment();
void SetEnvironment(std::string id);

// Starts a fetch; false when one is already pending (nothing new starts).
bool Fetch(const Attributes& userAttributes, const Attributes& appAttributes);
// None before the first fetch, Pending while one runs, else how the last one ended.
FetchStatus LastStatus();
Event<FetchStatus>& OnFetchCompleted();

// The value of the key when it has the asked type, else the default; a value of another type also logs
// a warning naming the key (an absent or null key is no warning). GetJsonText gives a text value as
// it stands (operators keep JSON in texts) and any other value as compact JSON.
std::string GetString(std::string_view key, std::string defaultValue = {});
bool GetBool(std::string_view key, bool defaultValue = false);
std::string GetJsonText(std::string_view key, std::string defaultValue = {});

}  // namespace Platform::RemoteConfig
