#pragma once
// The id this installation logs in to the account service with, so that a player whose account has
// been linked to it is logged in without typing anything. Random, made on first use and kept in the
// data folder ("device_login_id", the folder owner-only, the file 0600), one per data folder. It is not
// the device identifier that goes to the remote configuration (Application::deviceUniqueIdentifier):
// that one is shared with a third party, this one opens an account.
//
// None when the kept id cannot be read (the file exists but is unreadable) or a new one cannot be
// kept: an id that would change at the next start would only link the account to a device that never
// comes back. A file that does not hold an id is replaced by a new one.
//
// A secret: never log it. Main thread only; the value belongs to the current engine.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct DeviceLoginId {
    static constexpr std::string_view FileName = "device_login_id";

    static std::optional<std::string> Get();
};

}  // namespace Platform
