/*
 * Checks the rules for keeping credentials: what a store answers when no secret service can be
 * reached, which store is current after one is installed, and what an unavailable memory store
 * does. The first test takes the session bus away through environment variables and restores them
 * by scope; the others work with the in-memory store. The current store goes with the engine, so
 * each test that asks for it opens an EngineScope first.
 */
#include "platform/credentials/CredentialStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/credentials/SecretServiceStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or removes it, for nullopt) for the scope and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer be good after setenv or unsetenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvScope() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// A machine without a session bus: the store keeps nothing anywhere, says so once, and never waits for
// a bus to be launched.
TEST(CredentialStoreTest, WithoutASessionBusNothingIsKeptAndOneWarningSaysSo) {
    // A D-Bus client can find the bus by its address, by a socket in the runtime directory or by a
    // launch through the X display, so all three variables go. They are declared before the engine
    // and so come back only after it has ended.
    EnvScope bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EnvScope runtime("XDG_RUNTIME_DIR", std::nullopt);
    EnvScope display("DISPLAY", std::nullopt);
    const fs::path dir = fs::temp_directory_path() / ("hl-credentials-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    EngineScope engine;
    Application::SetPersistentDataPath(dir.string());
    LogCapture log;

    const auto started = std::chrono::steady_clock::now();
    CredentialStore& store = CredentialStore::Current();
    EXPECT_FALSE(store.IsAvailable());
    EXPECT_FALSE(store.Set("LoginPassword", "hunter2-secret"));
    EXPECT_EQ(store.Get("LoginPassword"), std::nullopt);
    EXPECT_FALSE(store.Delete("LoginPassword"));
    // The time covers the first access and all four calls, so a wait for a bus in any of them
    // would show.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No secret service"));
    EXPECT_FALSE(log.Contains("hunter2-secret"));
    // No file fallback: the data folder (and the working folder's data folder) stays untouched.
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

TEST(CredentialStoreTest, AnInstalledStoreBelongsToItsEngine) {
    {
        EngineScope engine;
        auto memory = std::make_unique<MemoryCredentialStore>();
        // The raw pointer is taken before the move, which leaves memory empty, so that the
        // installed store can be recognized below.
        MemoryCredentialStore* installed = memory.get();
        CredentialStore::Install(std::move(memory));
        EXPECT_EQ(&CredentialStore::Current(), installed);
        EXPECT_TRUE(CredentialStore::Current().Set("LoginPassword", "first"));
        EXPECT_TRUE(CredentialStore::Current().Set("LoginPassword", "second"));
        EXPECT_EQ(CredentialStore::Current().Get("LoginPassword"), "second");
        EXPECT_TRUE(CredentialStore::Current().Delete("LoginPassword"));
        EXPECT_EQ(CredentialStore::Current().Get("LoginPassword"), std::nullopt);
    }
    EngineScope next;
    // A new engine must not see the store of the one before it, so the current store is of another
    // type.
    EXPECT_EQ(dynamic_cast<MemoryCredentialStore*>(&CredentialStore::Current()), nullptr);
}

TEST(CredentialStoreTest, AnUnavailableMemoryStoreKeepsNothing) {
    MemoryCredentialStore store(false);
    EXPECT_FALSE(store.IsAvailable());
    EXPECT_FALSE(store.Set("LoginPassword", "secret"));
    EXPECT_EQ(store.Get("LoginPassword"), std::nullopt);
    EXPECT_TRUE(store.Secrets().empty());
}

}  // namespace
