/*
 * Checks AtomicFile on the real file system: the contents, the permission bits, what is left in
 * the folder afterwards, and what happens when a link, a FIFO or a folder stands at the path. Each
 * test works in its own scratch directory, which SetUp empties and TearDown removes. Results are
 * read back through AtomicFile::Read and through two helpers, one for the mode bits and one for
 * the folder's entries. Failed writes and reads are told apart by a part of the error text.
 */
#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::AtomicFile;
namespace fs = std::filesystem;

// lstat reports on a link itself, not on its target, so a link left at the path cannot pass with
// the target's mode. The mask drops the file type but keeps setuid, setgid and sticky, so a
// comparison with 0600 fails on those too. If lstat fails, the zeroed struct yields 0 beside the
// recorded failure.
unsigned Mode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A directory iterator promises no order, so the names are sorted before tests compare the whole
// list; one extra entry is enough to fail.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side out of each other's directory.
        // An id can come round again, hence the removal before creating.
        dir = fs::temp_directory_path() / ("hl-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // Only the path is set here: the folder exists, the file does not until a test makes it.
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
        // The first case leaves device-id behind, so the folder is rebuilt for the second. The
        // victim lies outside it and stays out of the listing below.
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        const fs::path planted = file.string() + ".tmp";
        const fs::path victim = dir / "victim";
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // Write runs.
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
        // Had the contents gone through the planted link, they would have ended up here.
        EXPECT_EQ(AtomicFile::Read(victim.string()), "someone else's file");
        // The leftover is removed (a link itself, not its target); no temporary file of ours remains.
        EXPECT_EQ(Names(dir / "data"), std::vector<std::string>{"device-id"});
    }
}

TEST_F(AtomicFileTest, AnExistingWorldReadableTargetBecomesPrivate) {
    std::ofstream(file) << "old";
    // Set explicitly, because the mode at creation depends on the umask. The old mode must not
    // carry over to the replacement.
    fs::permissions(file, fs::perms(0644));
    ASSERT_TRUE(AtomicFile::Write(file.string(), "new"));
    EXPECT_EQ(AtomicFile::Read(file.string()), "new");
    EXPECT_EQ(Mode(file), 0600u);
}

TEST_F(AtomicFileTest, MissingFoldersAreCreatedForThisUserOnly) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(nested.string(), "{}", &error)) << error;
    // Both new levels are checked, so a write that restricted only the innermost folder would
    // fail.
    EXPECT_EQ(Mode(dir / "a"), 0700u);
    EXPECT_EQ(Mode(dir / "a" / "b"), 0700u);
    EXPECT_EQ(Mode(nested), 0600u);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    std::ofstream(file) << "kept";
    // A folder where the file should go: the rename cannot replace it.
    const fs::path blocked = dir / "data" / "blocked";
    // The entry inside keeps the folder from being empty, so it could not be swapped out as an
    // empty one either.
    fs::create_directories(blocked / "inside");
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(blocked.string(), "x", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Names(dir / "data"), (std::vector<std::string>{"blocked", "device-id"}));
    EXPECT_EQ(AtomicFile::Read(file.string()), "kept");
}

TEST_F(AtomicFileTest, ALinkPlantedAtTheTargetIsReplacedNotWrittenThrough) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "someone else's file";
    fs::create_symlink(victim, file);
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file.string(), "mine", &error)) << error;
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(AtomicFile::Read(file.string()), "mine");
    EXPECT_EQ(AtomicFile::Read(victim.string()), "someone else's file");
}

TEST_F(AtomicFileTest, AMissingFolderIsAnErrorWhenItMustExist) {
    const fs::path nested = dir / "missing" / "shot.png";
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(nested.string(), "x", &error, AtomicFile::Folders::MustExist));
    EXPECT_NE(error.find(nested.string()), std::string::npos) << error;
    // The refusal must come before anything is created: not even the parent folder may appear.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// What stands at the path decides, and nothing waits: a FIFO without a writer would block a plain open
// for reading until one came (the boot would hang on it).
TEST_F(AtomicFileTest, OnlyRegularFilesAreReadAndNothingWaits) {
    const fs::path regular = dir / "data" / "regular";
    std::ofstream(regular) << "kept";
    const fs::path fifo = dir / "data" / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(regular, dir / "data" / "to-regular");
    fs::create_symlink(fifo, dir / "data" / "to-fifo");
    fs::create_directories(dir / "data" / "folder");

    struct Case {
        const char* Name;
        fs::path Path;
        std::optional<std::string> Text;
        const char* Error;  // part of the reason; nullptr when read
    };
    const std::vector<Case> cases{
        {"a regular file", regular, "kept", nullptr},
        {"a link to a regular file", dir / "data" / "to-regular", "kept", nullptr},
        {"a FIFO", fifo, std::nullopt, "is not a regular file"},
        {"a link to a FIFO", dir / "data" / "to-fifo", std::nullopt, "is not a regular file"},
        {"a folder", dir / "data" / "folder", std::nullopt, "is not a regular file"},
        {"nothing", dir / "data" / "missing", std::nullopt, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        // The read runs on its own thread so that this one can time it. The future's destructor
        // would wait for that thread as well, so a read stuck on the FIFO has to be released
        // before the loop can go on.
        auto read = std::async(std::launch::async, [&] { return AtomicFile::Read(c.Path.string(), &error); });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the read waits";
            // A writer comes and goes, so that the blocked open returns and the test can end.
            const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            // A non-blocking open for writing fails when no reader holds the FIFO, for instance if
            // the read finished just after the timeout; then there is nothing to close.
            if (w >= 0)
                ::close(w);
        }
        // get() waits for the thread to finish, so the error string is looked at only after the
        // read has stopped writing to it.
        EXPECT_EQ(read.get(), c.Text);
        if (c.Error) {
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        }
    }
}

}  // namespace
