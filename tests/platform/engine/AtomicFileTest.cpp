/*
 * Exercises AtomicFile::Write and AtomicFile::Read on real files under the system's temporary
 * folder. The fixture sets up an empty data folder for the running test and removes it afterwards.
 * A test arranges files, links or folders with the standard library, calls Write, then checks the
 * contents, the permission bits and the names left in the folder, so a stray temporary file shows
 * up as an extra name.
 */
#include "platform/engine/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Platform::AtomicFile;
namespace fs = std::filesystem;

// lstat describes a link itself instead of following it. The mask 07777 also keeps the setuid,
// setgid and sticky bits, so a match with 0600 proves those are clear too.
unsigned Mode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no specified order; sorting lets the result be
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and tests out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("hl-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        file = dir / "data" / "device-id";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path file;
};

TEST_F(AtomicFileTest, WhatWasPlantedAtTheOldTemporaryNameNeverReceivesTheContents) {
    struct Case {
        const char* Name;
        bool Symlink;  // else a world-readable file
    };
    for (const Case c : {Case{"a planted 0644 file", false}, Case{"a planted link", true}}) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        const fs::path planted = file.string() + ".tmp";
        // Stands outside data, so it does not count among the names checked at the end. A write
        // through the planted link would replace its text with the secret.
        const fs::path victim = dir / "victim";
        std::ofstream(victim) << "someone else's file";
        if (c.Symlink) {
            fs::create_symlink(victim, planted);
        } else {
            std::ofstream(planted) << "planted";
            fs::permissions(planted, fs::perms(0644));
        }

        std::string error;
        ASSERT_TRUE(AtomicFile::Write(file.string(), "secret\n", &error)) << error;

        EXPECT_EQ(AtomicFile::Read(file.string()), "secret\n");
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_EQ(Mode(file), 0600u);
        EXPECT_EQ(AtomicFile::Read(victim.string()), "someone else's file");
        // The leftover is removed (a link itself, not its target); no temporary file of ours remains.
        EXPECT_EQ(Names(dir / "data"), std::vector<std::string>{"device-id"});
    }
}

TEST_F(AtomicFileTest, AnExistingWorldReadableTargetBecomesPrivate) {
    std::ofstream(file) << "old";
    // Set explicitly, because the mode a new file gets depends on the umask of the process.
    fs::permissions(file, fs::perms(0644));
    ASSERT_TRUE(AtomicFile::Write(file.string(), "new"));
    EXPECT_EQ(AtomicFile::Read(file.string()), "new");
    EXPECT_EQ(Mode(file), 0600u);
}

TEST_F(AtomicFileTest, MissingFoldersAreCreatedForThisUserOnly) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(nested.string(), "{}", &error)) << error;
    // Both new levels are checked, so making only the innermost folder private would not pass.
    EXPECT_EQ(Mode(dir / "a"), 0700u);
    EXPECT_EQ(Mode(dir / "a" / "b"), 0700u);
    EXPECT_EQ(Mode(nested), 0600u);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    std::ofstream(file) << "kept";
    // A folder where the file should go: the rename cannot replace it.
    const fs::path blocked = dir / "data" / "blocked";
    fs::create_directories(blocked / "inside");
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(blocked.string(), "x", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(Names(dir / "data"), (std::vector<std::string>{"blocked", "device-id"}));
    EXPECT_EQ(AtomicFile::Read(file.string()), "kept");
}

}  // namespace
