#include "platform/credentials/CredentialStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/credentials/SecretServiceStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/Frames.h"

using namespace Platform;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// Runs frames until every answer has come (at most `within` of real time); true when they all did.
bool AnswersCome(const std::function<bool()>& all, std::chrono::milliseconds within = 2s) {
    return TestSupport::FramesUntil(all, TestSupport::Within(within));
}

// The four calls, each recorded as "get:<value or none>", "set:<bool>", ...
struct Journal {
    std::vector<std::string> Lines;
    CredentialStore::Done Done(std::string what) {
        return [this, what](bool ok) { Lines.push_back(what + ":" + (ok ? "true" : "false")); };
    }
    CredentialStore::Found Found() {
        return [this](std::optional<std::string> v) { Lines.push_back("get:" + v.value_or("none")); };
    }
};

// A machine without a session bus: the store keeps nothing anywhere, says so once, and never waits for
// a bus to be launched.
TEST(CredentialStoreTest, WithoutASessionBusNothingIsKeptAndOneWarningSaysSo) {
    EnvScope bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EnvScope runtime("XDG_RUNTIME_DIR", std::nullopt);
    EnvScope display("DISPLAY", std::nullopt);
    const fs::path dir = fs::temp_directory_path() / ("hl-credentials-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    EngineScope engine;
    Application::SetPersistentDataPath(dir.string());
    LogCapture log;

    const auto started = Clock::now();
    CredentialStore& store = CredentialStore::Current();
    Journal journal;
    store.IsAvailable(journal.Done("available"));
    store.Set("LoginPassword", "hunter2-secret", journal.Done("set"));
    store.Get("LoginPassword", journal.Found());
    store.Delete("LoginPassword", journal.Done("delete"));
    EXPECT_TRUE(journal.Lines.empty()) << "answered inside the call";
    ASSERT_TRUE(AnswersCome([&] { return journal.Lines.size() == 4; }));
    EXPECT_EQ(journal.Lines,
              (std::vector<std::string>{"available:false", "set:false", "get:none", "delete:false"}));
    EXPECT_LT(Clock::now() - started, 2s);

    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No secret service"));
    EXPECT_FALSE(log.Contains("hunter2-secret"));
    // No file fallback: the data folder (and the working folder's data folder) stays untouched.
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

// A unix socket that takes connections and never says a word: a wedged session bus.
class SilentBus {
public:
    explicit SilentBus(const fs::path& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        // Connections wait in the backlog, accepted by nobody: the client's hello is never answered.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 16) != 0)
            ADD_FAILURE() << "cannot listen at " << path;
    }
    ~SilentBus() {
        if (fd_ >= 0)
            ::close(fd_);
        std::error_code ec;
        fs::remove(path_, ec);
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;
    std::string Address() const { return "unix:path=" + path_.string(); }

private:
    fs::path path_;
    int fd_ = -1;
};

fs::path TempFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A wedged bus never holds a frame: each call is answered as failed at the store's deadline, the
// store then gives up with one warning, and later calls are answered at once.
TEST(CredentialStoreTest, AWedgedSessionBusHoldsNoFrameAndEndsAtTheDeadline) {
    const fs::path dir = TempFolder("hl-wedged-bus");
    SilentBus silent(dir / "bus");
    EnvScope bus("DBUS_SESSION_BUS_ADDRESS", silent.Address());
    struct Case {
        const char* Name;
        std::function<void(CredentialStore&, Journal&)> Call;
        std::string Answer;
    };
    const std::vector<Case> cases = {
        {"get", [](CredentialStore& s, Journal& j) { s.Get("LoginPassword", j.Found()); }, "get:none"},
        {"set",
         [](CredentialStore& s, Journal& j) { s.Set("LoginPassword", "hunter2-secret", j.Done("set")); },
         "set:false"},
        {"delete", [](CredentialStore& s, Journal& j) { s.Delete("LoginPassword", j.Done("delete")); },
         "delete:false"},
        {"available", [](CredentialStore& s, Journal& j) { s.IsAvailable(j.Done("available")); },
         "available:false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EngineScope engine;
        LogCapture log;
        SecretServiceStore store(300ms);
        Journal journal;
        const auto started = Clock::now();
        c.Call(store, journal);
        auto longest = Clock::duration::zero();
        while (journal.Lines.empty() && Clock::now() - started < 3s) {
            const auto before = Clock::now();
            engine->Step(TestSupport::kFrame);
            longest = std::max(longest, Clock::now() - before);
        }
        EXPECT_EQ(journal.Lines, std::vector<std::string>{c.Answer});
        EXPECT_GE(Clock::now() - started, 250ms);
        EXPECT_LT(Clock::now() - started, 1500ms);
        EXPECT_LT(longest, 100ms) << "a frame waited for the bus";
        // Given up: the next call is answered on the next frames, without the bus.
        c.Call(store, journal);
        TestSupport::RunFrames(2);
        EXPECT_EQ(journal.Lines.size(), 2u);
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "No secret service"));
        EXPECT_FALSE(log.Contains("hunter2-secret"));
    }
    fs::remove_all(dir);
}

// A private session bus on which no secret service runs (nor can be started).
class EmptyBus {
public:
    explicit EmptyBus(const fs::path& dir) : socket_(dir / "bus") {
        const fs::path config = dir / "bus.conf";
        std::ofstream(config)
            << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)"
            << socket_.string() << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>
)";
        const std::string configArg = "--config-file=" + config.string();
        std::vector<char*> argv = {const_cast<char*>(Program), const_cast<char*>("--nofork"),
                                   const_cast<char*>(configArg.c_str()), nullptr};
        // Its complaints (an fd limit it may not raise) are not the test's.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = ::posix_spawn(&pid_, Program, &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            pid_ = -1;
            return;
        }
        for (int i = 0; i < 200 && !fs::exists(socket_); ++i)
            ::usleep(10'000);
    }
    ~EmptyBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    EmptyBus(const EmptyBus&) = delete;
    EmptyBus& operator=(const EmptyBus&) = delete;

    static constexpr const char* Program = "/usr/bin/dbus-daemon";
    bool Running() const { return pid_ > 0 && fs::exists(socket_); }
    std::string Address() const { return "unix:path=" + socket_.string(); }

private:
    fs::path socket_;
    pid_t pid_ = -1;
};

// A bus that answers but has no secret service: the store says it is unavailable before anything is
// kept, with the one warning, instead of claiming it and then failing the first Set.
TEST(CredentialStoreTest, ABusWithoutTheSecretServiceIsUnavailable) {
    if (!fs::exists(EmptyBus::Program))
        GTEST_SKIP() << "no dbus-daemon on this machine";
    const fs::path dir = TempFolder("hl-empty-bus");
    EmptyBus empty(dir);
    ASSERT_TRUE(empty.Running());
    EnvScope bus("DBUS_SESSION_BUS_ADDRESS", empty.Address());
    EngineScope engine;
    LogCapture log;
    SecretServiceStore store;
    Journal journal;
    store.IsAvailable(journal.Done("available"));
    store.Set("LoginPassword", "hunter2-secret", journal.Done("set"));
    store.Get("LoginPassword", journal.Found());
    ASSERT_TRUE(AnswersCome([&] { return journal.Lines.size() == 3; }, 5s));
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"available:false", "set:false", "get:none"}));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No secret service"));
    EXPECT_FALSE(log.Contains("hunter2-secret"));
    fs::remove_all(dir);
}

TEST(CredentialStoreTest, AnInstalledStoreBelongsToItsEngine) {
    {
        EngineScope engine;
        auto memory = std::make_unique<MemoryCredentialStore>();
        MemoryCredentialStore* installed = memory.get();
        CredentialStore::Install(std::move(memory));
        EXPECT_EQ(&CredentialStore::Current(), installed);
        Journal journal;
        CredentialStore& store = CredentialStore::Current();
        store.Set("LoginPassword", "first", journal.Done("set"));
        store.Set("LoginPassword", "second", journal.Done("set"));
        store.Get("LoginPassword", journal.Found());
        store.Delete("LoginPassword", journal.Done("delete"));
        store.Get("LoginPassword", journal.Found());
        EXPECT_TRUE(journal.Lines.empty()) << "answered inside the call";
        ASSERT_TRUE(AnswersCome([&] { return journal.Lines.size() == 5; }));
        EXPECT_EQ(journal.Lines, (std::vector<std::string>{"set:true", "set:true", "get:second",
                                                           "delete:true", "get:none"}));
    }
    EngineScope next;
    EXPECT_EQ(dynamic_cast<MemoryCredentialStore*>(&CredentialStore::Current()), nullptr);
}

TEST(CredentialStoreTest, AnUnavailableMemoryStoreKeepsNothing) {
    EngineScope engine;
    MemoryCredentialStore store(false);
    Journal journal;
    store.IsAvailable(journal.Done("available"));
    store.Set("LoginPassword", "secret", journal.Done("set"));
    store.Get("LoginPassword", journal.Found());
    ASSERT_TRUE(AnswersCome([&] { return journal.Lines.size() == 3; }));
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"available:false", "set:false", "get:none"}));
    EXPECT_TRUE(store.Secrets().empty());
}

// A store destroyed before its answers come calls nothing back.
TEST(CredentialStoreTest, ADestroyedStoreAnswersNothing) {
    EngineScope engine;
    Journal journal;
    {
        MemoryCredentialStore store;
        store.Set("LoginPassword", "secret", journal.Done("set"));
    }
    TestSupport::RunFrames(3);
    EXPECT_TRUE(journal.Lines.empty());
}

}  // namespace
