/*
 * Checks how SettingsManager loads, repairs, changes and saves the settings file, with a
 * ShellFolders object in every test supplying the path. Init is the centre: it reads the file, or
 * writes the defaults when the file is absent or cannot be used, and hands the language on to
 * Localization. Setters then change the record in memory, and the tests compare three views of it:
 * the record from Settings(), the values the getters derive, and the bytes on disk. System
 * language, language table, screen size and screen resolution are set through static calls, so a
 * test sets them before the call that reads them. A LogCapture likewise has to exist before the
 * call whose warnings it is to hold.
 */
#include "shell/managers/SettingsManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/i18n/Localization.h"
#include "shell/managers/GameManager.h"
#include "tests/support/ShellFolders.h"

namespace Harrowlane::Core::Managers {
namespace {

using Data::SettingsData;
using Platform::LogLevel;

// Tests load this table only where the current language matters. English is its default, so it is
// what Localization falls back to when the settings name a language missing here.
constexpr const char* kTable = R"({"default": "English", "languages": [
    {"name": "English", "terms": {"Menu/Play": "Play"}},
    {"name": "German", "terms": {"Menu/Play": "Spielen"}}]})";

// The file a first run on an English device writes, byte for byte.
constexpr const char* kDefaultFile =
    R"({"IsFullScreen":true,"Resolution":{"width":0,"height":0,"refreshRate":0},"Language":"English",)"
    R"("VSyncCount":true,"IsJoystickLeft":true,"TextSpeed":1,"MusicVolume":1.0,"SFXVolume":1.0,)"
    R"("UIVolume":1.0,"CameraSensitivity":1.0,"isFTUEDone":false})";

// The warnings about the settings themselves (not the localization's about a language it lacks).
std::vector<std::string> Warnings(const Platform::LogCapture& log) {
    std::vector<std::string> out;
    // The match is case-sensitive: a line counts if it begins with "Settings" or has a lowercase
    // "volume" anywhere. A member name such as "MusicVolume" does not match by itself, so the file
    // warnings come through on their prefix. Rewording a warning in the manager can therefore drop
    // it from this list and change the counts the tests expect.
    for (const std::string& line : log.Texts(LogLevel::Warning))
        if (line.starts_with("Settings") || line.find("volume") != std::string::npos)
            out.push_back(line);
    return out;
}

TEST(SettingsManagerTest, AFirstRunWritesTheDefaultsWithTheSystemLanguage) {
    struct Case {
        Platform::SystemLanguage system;
        std::string language;  // in the file and, when a table offers it, current
    };
    for (const Case& c : std::vector<Case>{{Platform::SystemLanguage::English, "English"},
                                           {Platform::SystemLanguage::German, "German"}}) {
        // The folders are made anew for each case because Init takes the system language only when
        // it writes a first file. If the English case's file were still there, the German case
        // would read English back from it.
        SCOPED_TRACE(c.language);
        ShellTest::ShellFolders folders;
        Platform::Application::SetSystemLanguage(c.system);
        ASSERT_TRUE(Platform::Localization::LoadTable(kTable, "test"));
        SettingsManager settings;

        settings.Init();

        // Init also sets the frame rate, which is not a member of the settings file.
        EXPECT_EQ(Platform::Application::targetFrameRate(), 30);
        std::string expected = kDefaultFile;
        // The 7 is the length of "English", which occurs once in the default file. For the German
        // case, "Language":"English" becomes "Language":"German" and all other bytes stay as they
        // are.
        expected.replace(expected.find("English"), 7, c.language);
        EXPECT_EQ(ShellTest::ShellFolders::ReadFile(folders.SettingsPath()), expected);
        SettingsData record;
        record.Language = c.language;
        // A new SettingsData has VSyncCount off, whereas a first run turns it on. That is why this
        // has to be set here, but not in the tests that read an existing file, where a missing
        // VSyncCount stays off.
        record.VSyncCount = true;
        EXPECT_EQ(settings.Settings(), record);
        EXPECT_EQ(Platform::Localization::CurrentLanguage(), c.language);
    }
}

TEST(SettingsManagerTest, AnOlderFileWithoutCameraSensitivityReadsWithTheDefault) {
    ShellTest::ShellFolders folders;
    const std::string old =
        R"({"IsFullScreen":false,"Resolution":{"width":1280,"height":720,"refreshRate":75},"Language":"German",)"
        R"("VSyncCount":false,"IsJoystickLeft":false,"TextSpeed":2,"MusicVolume":0.5,"SFXVolume":0.25,)"
        R"("UIVolume":0.0,"isFTUEDone":true})";
    ShellTest::ShellFolders::WriteFile(folders.SettingsPath(), old);
    SettingsManager settings;
    Platform::LogCapture log;

    settings.Init();

    // Members that already match a new record are not set: VSyncCount is false in both, and
    // CameraSensitivity is absent from the file, so it keeps 1.0. A change to either default in
    // SettingsData shows up here.
    SettingsData expected;
    expected.IsFullScreen = false;
    expected.Resolution = {1280, 720, 75};
    expected.Language = "German";
    expected.IsJoystickLeft = false;
    expected.TextSpeed = 2;
    expected.MusicVolume = 0.5f;
    expected.SFXVolume = 0.25f;
    expected.UIVolume = 0.0f;
    expected.isFTUEDone = true;
    EXPECT_EQ(settings.Settings(), expected);
    EXPECT_EQ(settings.CameraSensitivity(), 1.0f);
    // Reading never rewrites the file.
    EXPECT_EQ(ShellTest::ShellFolders::ReadFile(folders.SettingsPath()), old);
}

TEST(SettingsManagerTest, WhatIsSavedReadsBackTheSame) {
    ShellTest::ShellFolders folders;
    SettingsManager first;
    first.Init();
    first.SetIsFullScreen(false);
    first.SetResolution({2400, 1080, 120});
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // breaks, the "a" of "ais" and the "b" of "bec" would become part of the escapes. The text
    // itself tries both UTF-8 bytes and quotes that JSON must escape.
    first.SetLanguage(
        "Fran\xc3\xa7"
        "ais \"Qu\xc3\xa9"
        "bec\"");
    first.SetVSyncCount(false);
    first.SetIsJoystickLeft(false);
    first.SetTextSpeed(0);
    // 0.3, 0.1, 0.7 and 2.35 have no exact binary form, so they come back equal only if the file
    // holds enough digits to restore the same float.
    first.SetMusicVolume(0.3f);
    first.SetSFXVolume(0.1f);
    first.SetUIVolume(0.7f);
    first.SetCameraSensitivity(2.35f);
    // This has to stay the last setter, since the save writes the record as it is at that moment.
    // A value set after it would be in the first manager but not in the file.
    first.SetIsFTUEDone(true);  // saves

    // A separate manager starts with none of the first one's memory, so whatever matches must have
    // come through the file.
    SettingsManager second;
    second.Init();
    EXPECT_EQ(second.Settings(), first.Settings());
}

TEST(SettingsManagerTest, UnusableMembersKeepTheirDefaultsWithAWarning) {
    struct Case {
        std::string name;
        std::string file;
        // Starts from a new record, so it names only what the file really changes. In the clamping
        // case MusicVolume goes from 2.5 to 1.0, which is already its default, and only SFXVolume
        // needs a line.
        std::function<void(SettingsData&)> expect;  // the changes from a new record
        std::vector<std::string> warnings;
    };
    // Each member is judged by itself: a fractional TextSpeed is refused while IsJoystickLeft from
    // the same file still applies, and a bad width leaves the height of 1080 in force. 1e39 is a
    // valid double but exceeds the largest float, about 3.4e38, so it costs only that member; a
    // number too large even for a double makes the whole file unusable, as a later test shows.
    const std::vector<Case> cases{
        {"a volume that is not a number",
         R"({"MusicVolume":"loud","SFXVolume":0.5})",
         [](SettingsData& d) { d.SFXVolume = 0.5f; },
         {R"(Settings file: member "MusicVolume" is not a number; the default is kept)"}},
        {"a volume beyond a float",
         R"({"UIVolume":1e39})",
         [](SettingsData&) {},
         {R"(Settings file: member "UIVolume" is out of range; the default is kept)"}},
        {"volumes outside 0..1 are clamped",
         R"({"MusicVolume":2.5,"SFXVolume":-0.5})",
         [](SettingsData& d) { d.SFXVolume = 0.0f; },
         {R"(Settings file: member "MusicVolume" is 2.5; clamped to 1.0)",
          R"(Settings file: member "SFXVolume" is -0.5; clamped to 0.0)"}},
        {"a fractional text speed",
         R"({"TextSpeed":1.5,"IsJoystickLeft":false})",
         [](SettingsData& d) { d.IsJoystickLeft = false; },
         {R"(Settings file: member "TextSpeed" is not a whole number; the default is kept)"}},
        {"a text for a flag",
         R"({"IsFullScreen":"yes"})",
         [](SettingsData&) {},
         {R"(Settings file: member "IsFullScreen" is not true or false; the default is kept)"}},
        {"a resolution member of the wrong type",
         R"({"Resolution":{"width":"wide","height":1080}})",
         [](SettingsData& d) { d.Resolution.height = 1080; },
         {R"(Settings file: Resolution: member "width" is not a number; the default is kept)"}},
        {"a resolution that is not an object",
         R"({"Resolution":5})",
         [](SettingsData&) {},
         {R"(Settings file: member "Resolution" is not an object; the default is kept)"}},
        {"unknown members and nulls are passed over",
         R"({"Brightness":3,"Language":null,"TextSpeed":0})",
         [](SettingsData& d) { d.TextSpeed = 0; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellTest::ShellFolders folders;
        ShellTest::ShellFolders::WriteFile(folders.SettingsPath(), c.file);
        SettingsManager settings;
        Platform::LogCapture log;
        settings.Init();

        SettingsData expected;
        c.expect(expected);
        EXPECT_EQ(settings.Settings(), expected);
        // Compares text, number and order of the warnings, so two bad members must be reported in
        // the order listed. The last case demands silence for unknown members and nulls.
        EXPECT_EQ(Warnings(log), c.warnings);
        // Bad members do not make the file unusable, so it must not be moved aside.
        EXPECT_FALSE(std::filesystem::exists(folders.SettingsPath() + ".corrupt"));
    }
}

TEST(SettingsManagerTest, AnUnlistedLanguageStaysStored) {
    ShellTest::ShellFolders folders;
    // The table has to be loaded before Init, which applies the stored language.
    ASSERT_TRUE(Platform::Localization::LoadTable(kTable, "test"));
    ShellTest::ShellFolders::WriteFile(folders.SettingsPath(), R"({"Language":"Klingon"})");
    SettingsManager settings;
    Platform::LogCapture log;
    settings.Init();
    EXPECT_EQ(settings.Language(), "Klingon");
    EXPECT_EQ(Platform::Localization::CurrentLanguage(), "English");
    // The whole log is searched here because Warnings() leaves out what the localization says
    // about a language it lacks.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Klingon"));

    // Saving must write the stored choice and not the fallback in use. Otherwise one start with a
    // table lacking the language would replace the player's choice with English for good.
    settings.SaveSettings();
    EXPECT_NE(ShellTest::ShellFolders::ReadFile(folders.SettingsPath())->find(R"("Language":"Klingon")"),
              std::string::npos);
}

TEST(SettingsManagerTest, AnUnusableFileIsKeptAsideAndTheDefaultsWritten) {
    struct Case {
        std::string name;
        std::string file;
    };
    // These fail as whole documents, so no member is taken over, not even the readable 0.5 in the
    // cut-off first case. An empty file counts as unusable and not as a first run: it exists, so
    // it is kept aside too.
    const std::vector<Case> cases{
        {"not JSON", "{\"MusicVolume\":0.5,"},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
        {"a number beyond a double", R"({"MusicVolume":1e999})"},
        {"nested too deep", std::string(200, '[') + std::string(200, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellTest::ShellFolders folders;
        ShellTest::ShellFolders::WriteFile(folders.SettingsPath(), c.file);
        SettingsManager settings;
        Platform::LogCapture log;
        settings.Init();

        EXPECT_EQ(ShellTest::ShellFolders::ReadFile(folders.SettingsPath() + ".corrupt"), c.file);
        EXPECT_EQ(ShellTest::ShellFolders::ReadFile(folders.SettingsPath()), std::string(kDefaultFile));
        // An ASSERT, because the lines below index the first warning and must not run on an empty
        // list.
        ASSERT_EQ(Warnings(log).size(), 1u);
        EXPECT_TRUE(Warnings(log)[0].starts_with("Settings file is unusable ("));
        EXPECT_TRUE(Warnings(log)[0].ends_with("Settings.dat.corrupt and starting from the defaults"));
    }
}

// Each boot that finds an unusable file keeps it under the next free name: the first copy, usually the
// one that tells what went wrong, is never replaced by a later one. Something that is no file at all
// (a FIFO, a folder) is moved aside at once, without waiting for a writer.
TEST(SettingsManagerTest, LaterUnusableFilesNeverReplaceAnEarlierCopy) {
    ShellTest::ShellFolders folders;
    const std::string path = folders.SettingsPath();
    struct Boot {
        const char* name;
        std::function<void()> plant;
        std::string keptAs;  // the suffix the copy takes
    };
    // The order of the boots matters: each finds the copies left by those before it and must take
    // the next suffix, so the list cannot be reordered or run in part.
    const std::vector<Boot> boots{
        {"first broken file", [&] { ShellTest::ShellFolders::WriteFile(path, "{first"); }, ".corrupt"},
        {"second broken file", [&] { ShellTest::ShellFolders::WriteFile(path, "{second"); }, ".corrupt.1"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, ".corrupt.2"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, ".corrupt.3"},
    };
    for (const Boot& boot : boots) {
        SCOPED_TRACE(boot.name);
        // The previous boot ended by writing a defaults file at this path. It has to go first, as
        // mkfifo fails when the name is already taken. On the first boot there is nothing to
        // remove, which is no error.
        std::filesystem::remove(path);
        boot.plant();
        SettingsManager settings;
        Platform::LogCapture log;
        settings.Init();
        ASSERT_EQ(Warnings(log).size(), 1u);
        EXPECT_TRUE(
            Warnings(log)[0].ends_with("Settings.dat" + boot.keptAs + " and starting from the defaults"))
            << Warnings(log)[0];
        EXPECT_EQ(ShellTest::ShellFolders::ReadFile(path), std::string(kDefaultFile));
    }
    EXPECT_EQ(ShellTest::ShellFolders::ReadFile(path + ".corrupt"), "{first");
    EXPECT_EQ(ShellTest::ShellFolders::ReadFile(path + ".corrupt.1"), "{second");
    // Checked by type and not by content, since opening a FIFO for reading would block until a
    // writer came.
    EXPECT_EQ(std::filesystem::status(path + ".corrupt.2").type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_directory(path + ".corrupt.3"));
}

// Past the last numbered copy the file is not kept (the warning says so) and the copies stay as they
// were; the defaults still replace it, so the client starts.
TEST(SettingsManagerTest, PastTheLastCopyTheFileIsNotKeptAndTheCopiesStay) {
    ShellTest::ShellFolders folders;
    const std::string path = folders.SettingsPath();
    ShellTest::ShellFolders::WriteFile(path + ".corrupt", "copy 0");
    // The unnumbered copy counts as the first, so the numbers run from 1 to one below MaxKeptAside
    // and every name is taken.
    for (int i = 1; i < Platform::AtomicFile::MaxKeptAside; ++i)
        ShellTest::ShellFolders::WriteFile(path + ".corrupt." + std::to_string(i),
                                           "copy " + std::to_string(i));
    ShellTest::ShellFolders::WriteFile(path, "{latest");
    SettingsManager settings;
    Platform::LogCapture log;
    settings.Init();
    ASSERT_EQ(Warnings(log).size(), 1u);
    EXPECT_NE(Warnings(log)[0].find("could not be kept aside"), std::string::npos) << Warnings(log)[0];
    EXPECT_EQ(ShellTest::ShellFolders::ReadFile(path), std::string(kDefaultFile));
    EXPECT_EQ(ShellTest::ShellFolders::ReadFile(path + ".corrupt"), "copy 0");
    // The fixed 9 and 10 hold only while MaxKeptAside is 10; a change to that constant needs these
    // two lines changed with it.
    EXPECT_EQ(ShellTest::ShellFolders::ReadFile(path + ".corrupt.9"), "copy 9");
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.10"));
}

TEST(SettingsManagerTest, PixelsPerUnitFollowTheScreensWidthAndShape) {
    struct Case {
        int width, height, ppu;
    };
    // A result of 20 needs a width above 2000 and a ratio above 1.8, both strictly. The boundary
    // rows isolate one limit each: 2000x1000 has a ratio of 2.0 and fails on width alone, while
    // 2160x1200 is wide enough and fails on ratio alone.
    const std::vector<Case> cases{
        {2400, 1080, 20},  // landscape, ratio 2.22
        {1080, 2400, 16},  // the same screen in portrait: not wide enough
        {1920, 1080, 16},  // wide in shape, too few pixels
        {2048, 1536, 16},  // enough pixels, ratio 1.33
        {2001, 1000, 20},  // just past both limits
        {2000, 1000, 16},  // exactly 2000 wide is not wider than 2000
        {2160, 1200, 16},  // a ratio of exactly 1.8 is not above it
        {2400, 0, 16},     // no height: no ratio to speak of
    };
    ShellTest::ShellFolders folders;
    SettingsManager settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // One manager serves all cases without Init, so PPU has to work from the current screen
        // size on each call and not from a value kept earlier.
        Platform::Camera::SetScreenSize({c.width, c.height});
        EXPECT_EQ(settings.PPU(), c.ppu);
    }
}

TEST(SettingsManagerTest, SensitivityChangesAreAnnouncedUntilTheNextInit) {
    ShellTest::ShellFolders folders;
    SettingsManager settings;
    settings.Init();
    std::vector<float> seen;
    auto sub = settings.OnCameraSensitivityChanged.Subscribe([&](float value) { seen.push_back(value); });
    settings.SetCameraSensitivity(1.5f);
    settings.SetCameraSensitivity(std::numeric_limits<float>::quiet_NaN());  // refused
    EXPECT_EQ(settings.CameraSensitivity(), 1.5f);
    // A second Init drops the subscribers, so whoever still wants changes must subscribe again.
    // The 0.5 set afterwards therefore never reaches the list, nor does the refused NaN, which
    // leaves 1.5 alone.
    settings.Init();
    settings.SetCameraSensitivity(0.5f);
    EXPECT_EQ(seen, std::vector<float>{1.5f});
}

TEST(SettingsManagerTest, AVolumeThatIsNotANumberIsRefused) {
    ShellTest::ShellFolders folders;
    SettingsManager settings;
    settings.Init();
    settings.SetMusicVolume(0.4f);
    Platform::LogCapture log;
    // NaN needs a check of its own: every ordered comparison with it is false, so a plain clamp to
    // 0..1 could let it through. The earlier 0.4 must survive.
    settings.SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    settings.SetUIVolume(7.0f);
    EXPECT_EQ(settings.MusicVolume(), 0.4f);
    EXPECT_EQ(settings.UIVolume(), 1.0f);
    // One warning for both calls together.
    EXPECT_EQ(Warnings(log).size(), 1u);
}

TEST(SettingsManagerTest, OnlySettingTheTutorialFlagSaves) {
    ShellTest::ShellFolders folders;
    SettingsManager settings;
    settings.Init();
    settings.SetTextSpeed(2);
    settings.SetMusicVolume(0.5f);
    // The two setters above have changed the record but not the file. Code that wants such a
    // change to last has to call SaveSettings.
    EXPECT_EQ(ShellTest::ShellFolders::ReadFile(folders.SettingsPath()), std::string(kDefaultFile));
    // The save writes the whole record, so it also carries the text speed and volume set earlier.
    settings.SetIsFTUEDone(true);
    const std::string saved = *ShellTest::ShellFolders::ReadFile(folders.SettingsPath());
    EXPECT_NE(saved.find(R"("TextSpeed":2)"), std::string::npos);
    EXPECT_NE(saved.find(R"("MusicVolume":0.5)"), std::string::npos);
    EXPECT_NE(saved.find(R"("isFTUEDone":true)"), std::string::npos);
}

TEST(SettingsManagerTest, AResolutionWithAZeroIsTheScreens) {
    ShellTest::ShellFolders folders;
    Platform::Screen::SetCurrentResolution({1600, 900, 144});
    SettingsManager settings;
    settings.Init();
    // The defaults store 0x0 at 0, which stands for "use the screen's". The extra parentheses keep
    // the macro from splitting the braces at their commas.
    EXPECT_EQ(settings.Resolution(), (Data::Resolution{1600, 900, 144}));
    // A single zero is enough, and the values are not mixed: 1280x720 at 0 gives 1600x900 at 144,
    // not 1280x720 at 144.
    settings.SetResolution({1280, 720, 0});
    EXPECT_EQ(settings.Resolution(), (Data::Resolution{1600, 900, 144}));
    settings.SetResolution({1280, 720, 75});
    EXPECT_EQ(settings.Resolution(), (Data::Resolution{1280, 720, 75}));
}

}  // namespace
}  // namespace Harrowlane::Core::Managers
