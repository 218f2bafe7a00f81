/*
 * Checks the key-value store that is kept as a JSON file, and PlayerPrefs, which puts the same
 * kind of file in the data folder. Each test gets an empty folder, writes through one store and
 * reads back through a second one, so that values really pass through the disk. Saving goes by way
 * of a temporary file beside the real one. Damaged content, values of the wrong type and failed
 * saves must lead to a fallback and a log entry.
 */
#include "platform/engine/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // The process id and test name in the folder name keep runs in parallel apart. What an earlier
    // process with the same id left behind is removed first. The file itself is not created, so a
    // test starts without one.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hl-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

TEST_F(PreferencesTest, ValuesSurviveAReload) {
    {
        // The inner scope closes this store before the next one opens the same file.
        Preferences p(file);
        p.SetString("LoginEmail", "someone@example.org");
        p.SetInt("Volume", 7);
        p.SetFloat("Sensitivity", 0.25f);
        ASSERT_TRUE(p.Save());
    }
    Preferences p(file);
    EXPECT_EQ(p.GetString("LoginEmail"), "someone@example.org");
    EXPECT_EQ(p.GetInt("Volume"), 7);
    EXPECT_FLOAT_EQ(p.GetFloat("Sensitivity"), 0.25f);
    EXPECT_TRUE(p.HasKey("Volume"));
    p.DeleteKey("Volume");
    EXPECT_FALSE(p.HasKey("Volume"));
}

TEST_F(PreferencesTest, SaveIsAtomicAndLeavesNoTemporaryFile) {
    Preferences p(file);
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    auto text = AtomicFile::Read(file);
    ASSERT_TRUE(text);
    auto doc = nlohmann::json::parse(*text);
    EXPECT_EQ(doc["a"], 1);
    // A stale temporary file from a crash is simply replaced.
    std::ofstream(file + ".tmp") << "{half";
    // Gives the second save new content, so reading back 2 shows that the half-written leftover
    // did not get in the way.
    p.SetInt("a", 2);
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_EQ(Preferences(file).GetInt("a"), 2);
}

// The store is a temporary that ends with its statement, and no Save() is called. Its destructor
// has to do the writing.
TEST_F(PreferencesTest, UnsavedChangesAreWrittenWhenTheStoreCloses) {
    { Preferences(file).SetString("k", "v"); }
    EXPECT_EQ(Preferences(file).GetString("k"), "v");
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The first entry is broken syntax. The next two are valid JSON but not objects, so they hold
    // no keys. The last is well formed but 101 levels deep: one object around 100 arrays.
    const std::vector<std::string> bad = {"{not json", "[1,2,3]", "\"text\"",
                                          "{\"x\":" + std::string(100, '[') + std::string(100, ']') + "}"};
    for (const auto& contents : bad) {
        SCOPED_TRACE(contents);
        // Clears the copy from the previous round, so the check below can only see the one made
        // now.
        fs::remove(file + ".corrupt");
        std::ofstream(file) << contents;
        // Has to exist before the store is opened, or the warning about the file would be missed.
        LogCapture log;
        Preferences p(file);
        EXPECT_FALSE(p.HasKey("x"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid JSON"));
        EXPECT_EQ(AtomicFile::Read(file + ".corrupt").value_or(""), contents);
        // After a bad file the store must still be usable and able to save under the original
        // name.
        p.SetInt("x", 1);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(Preferences(file).GetInt("x"), 1);
    }
}

TEST_F(PreferencesTest, WrongTypesAndOutOfRangeValuesGiveTheFallback) {
    std::ofstream(file) << R"({"s": "text", "i": 5, "f": 1.5, "big": 99999999999, "list": [1], "neg": -3})";
    LogCapture log;
    Preferences p(file);
    struct Case {
        const char* key;
        int asInt;
        std::string asString;
    };
    // Types are not converted into each other here: 5 is no string, and 1.5 is not cut to an int.
    // 99999999999 is a whole number but does not fit an int, so it gives the fallback as well and
    // is logged.
    const std::vector<Case> cases = {
        {"s", -1, "text"},           {"i", 5, "fallback"},     {"f", -1, "fallback"},
        {"big", -1, "fallback"},     {"list", -1, "fallback"}, {"neg", -3, "fallback"},
        {"missing", -1, "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(p.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(p.GetString(c.key, "fallback"), c.asString);
    }
    // Reading a whole number as a float is the one conversion that is expected to work.
    EXPECT_FLOAT_EQ(p.GetFloat("i"), 5.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Preference 'big' is out of range"));
}

TEST_F(PreferencesTest, PlayerPrefsLiveInTheDataFolderAndSurviveANewEngine) {
    {
        EngineScope engine;
        // The path is set before PlayerPrefs is first used, and again for the second engine below,
        // so both work on the same folder.
        Application::SetPersistentDataPath(dir.string());
        PlayerPrefs::SetString("LoginEmail", "a@b.c");
        EXPECT_TRUE(PlayerPrefs::Save());
    }
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    EngineScope engine;
    Application::SetPersistentDataPath(dir.string());
    EXPECT_EQ(PlayerPrefs::GetString("LoginEmail"), "a@b.c");
}

TEST_F(PreferencesTest, SaveIntoAnUnwritablePlaceReportsFailure) {
    // A plain file stands where the path needs a folder, so the save fails even for a user with
    // full rights, which removing write permission would not ensure.
    fs::path blocker = dir / "file-not-folder";
    std::ofstream(blocker) << "x";
    Preferences p((blocker / "prefs.json").string());
    p.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences could not be saved"));
}

}  // namespace
