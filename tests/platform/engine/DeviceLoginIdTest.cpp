/*
 * Checks how DeviceLoginId::Get creates, stores and returns its identifier for the current
 * persistent data folder. The tests start engines over a temporary folder, point Application at
 * it, call Get and then read the stored file directly. Captured log lines serve two ends: one test
 * searches them for the identifier, the other for the warning that belongs to each bad state of
 * the folder.
 */
#include "platform/engine/DeviceLoginId.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

class DeviceLoginIdTest : public ::testing::Test {
protected:
    // Only clears the path; each test creates the folder itself, in the state it needs.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hl-login-id-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static unsigned Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 0777;
    }
    // A file that cannot be opened reads as an empty string, so the comparison fails instead of
    // throwing.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(DeviceLoginIdTest, MadeOnceKeptPrivatelyApartFromTheDeviceIdentifierAndNeverLogged) {
    LogCapture log;
    fs::create_directories(dir);
    // Opens the folder to everyone for reading (0755), so the later check for 0700 proves that the
    // mode was tightened.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    std::string first;
    {
        EngineScope engine;
        Application::SetPersistentDataPath(dir.string());
        const auto id = DeviceLoginId::Get();
        ASSERT_TRUE(id.has_value());
        first = *id;
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(DeviceLoginId::Get(), first);
        EXPECT_NE(first, Application::deviceUniqueIdentifier());
    }
    EXPECT_EQ(Read(dir / "device_login_id"), first + "\n");
    EXPECT_EQ(Mode(dir / "device_login_id"), 0600u);
    EXPECT_EQ(Mode(dir), 0700u);
    {
        // A second engine over the same folder must return the same value, so the identifier
        // outlives the engine under which it was made.
        EngineScope engine;
        Application::SetPersistentDataPath(dir.string());
        EXPECT_EQ(DeviceLoginId::Get(), first);
        // Another data folder is another installation.
        Application::SetPersistentDataPath((dir / "other").string());
        // Get has to follow the path set now, not a value remembered from the previous folder.
        const auto other = DeviceLoginId::Get();
        ASSERT_TRUE(other.has_value());
        EXPECT_NE(*other, first);
    }
    // The capture was opened before the first engine, so this search covers the creation of the
    // identifier as well as its later reads.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find(first), std::string::npos) << line.Text;
}

TEST_F(DeviceLoginIdTest, WhatStandsInTheDataFolder) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> prepare;
        bool hasId;
        const char* warning;
    };
    // Unusable contents are replaced by a new identifier, but where nothing can be stored Get
    // returns no value rather than one that would differ next time.
    const std::vector<Case> cases = {
        {"not an id", [](const fs::path& f) { std::ofstream(f / "device_login_id") << "not-an-id"; }, true,
         "not valid; a new one is made"},
        {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "device_login_id"); },
         false, "logging in by device is off"},
        {"the data folder is a file",
         [](const fs::path& f) {
             // The folder has to go first, since a file cannot be created at a path where a folder
             // stands.
             fs::remove_all(f);
             std::ofstream(f) << "x";
         },
         false, "could not be kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.prepare(dir);
        EngineScope engine;
        Application::SetPersistentDataPath(dir.string());
        // Opened after the path is set, just before the call whose warning is expected.
        LogCapture log;
        const auto id = DeviceLoginId::Get();
        EXPECT_EQ(id.has_value(), c.hasId);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        if (id) {
            EXPECT_EQ(id->size(), 32u);
            EXPECT_EQ(Read(dir / "device_login_id"), *id + "\n");
        }
    }
}

}  // namespace
