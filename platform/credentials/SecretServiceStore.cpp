/*
 * Keeps secrets in the desktop's secret service through libsecret's blocking calls. Get, Set and
 * Delete first pass through Usable(), which probes for a session bus and a service once and
 * remembers the answer. An error from a later call ends in GiveUp(), which turns the store off for
 * the calls that follow as well.
 */
#include "platform/credentials/SecretServiceStore.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <libsecret/secret.h>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

const SecretSchema& Schema() {
    // Built once and kept static, so each call hands libsecret the same schema and secrets are
    // found under the attributes they were stored with.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = SecretServiceStore::SchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // A null name marks the end of the attribute list.
        s.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return schema;
}

// Takes the error's message and frees it.
std::string Consume(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return Log::OneLine(std::move(message));
}

}  // namespace

bool SecretServiceStore::HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An address that is set but empty counts as none, and the socket is tried next.
    if (address && *address)
        return true;
    // GLib also finds the bus at $XDG_RUNTIME_DIR/bus; anything else would mean launching one.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    struct stat st {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void SecretServiceStore::GiveUp(const std::string& why) {
    // Marking the check as done makes Usable() answer false from now on without another probe, so
    // one failed call is not followed by repeated blocking attempts.
    checked_ = true;
    available_ = false;
    if (warned_)
        return;
    warned_ = true;
    Log::Warning("No secret service ({}): secrets such as the login password are not kept", why);
}

bool SecretServiceStore::Usable() {
    if (checked_)
        return available_;
    if (!HasSessionBus()) {
        GiveUp("no session bus");
        return false;
    }
    GError* error = nullptr;
    // Connecting is the actual probe: a bus can be running with no secret service on it.
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!service) {
        GiveUp(Consume(error));
        return false;
    }
    // Only the probe needed this reference; the password calls below take no service and find it
    // themselves.
    g_object_unref(service);
    checked_ = true;
    available_ = true;
    return true;
}

bool SecretServiceStore::IsAvailable() {
    return Usable();
}

std::optional<std::string> SecretServiceStore::Get(const std::string& key) {
    if (!Usable())
        return std::nullopt;
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(&Schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) {
        GiveUp(Consume(error));
        return std::nullopt;
    }
    // Null without an error means that nothing is kept under the key, so the store stays usable.
    if (!secret)
        return std::nullopt;
    // Copied first, because the buffer belongs to libsecret's allocator and must go back through
    // its own free function.
    std::string value(secret);
    secret_password_free(secret);
    return value;
}

bool SecretServiceStore::Set(const std::string& key, const std::string& secret) {
    if (!Usable())
        return false;
    GError* error = nullptr;
    const std::string label = std::string("Harrowlane: ") + key;
    const gboolean stored =
        secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                   nullptr, &error, "key", key.c_str(), nullptr);
    if (error) {
        GiveUp(Consume(error));
        return false;
    }
    return stored;
}

bool SecretServiceStore::Delete(const std::string& key) {
    if (!Usable())
        return false;
    GError* error = nullptr;
    // The returned flag is ignored: without an error, false only means there was nothing to
    // remove, and the key is absent either way.
    secret_password_clear_sync(&Schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) {
        GiveUp(Consume(error));
        return false;
    }
    return true;
}

}  // namespace Platform
