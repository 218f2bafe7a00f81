/*
 * Checks the settings and services an engine offers through Application: opening URLs, the device
 * identifier, quitting, the run loop and the language taken from a locale. Each test that touches
 * engine state opens its own EngineScope, since the settings live and end with it. Tests that
 * write files use a folder named after the process and the test, removed before and after.
 */
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hl-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is only removed here, not made, so a test starts without it and creates it if
        // it needs a file in place first.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ApplicationTest, OpenURLGoesThroughTheReplaceableOpener) {
    EngineScope engine;
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        std::string url;
        bool passed;
    };
    // Web and mail addresses pass, with the scheme in either case. Other schemes, a line break
    // inside the address, text that reads like a command option and an empty string are refused
    // before the opener is called.
    const std::vector<Case> cases = {
        {"https://example.org/register", true},
        {"http://example.org/inventory/42/claim", true},
        {"HTTPS://EXAMPLE.ORG/terms", true},
        {"mailto:help@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/\nrm -rf", false},
        {"--help", false},
        {"", false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.passed);
        EXPECT_EQ(opened.size(), c.passed ? 1u : 0u);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "OpenURL: refused"));
}

TEST_F(ApplicationTest, OpenerFailureIsReportedNotThrown) {
    EngineScope engine;
    LogCapture log;
    // The exception from the opener must not reach the caller: OpenURL turns it into false and one
    // error with the exception's text.
    Application::SetUrlOpener([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OpenURL failed: no browser"));
}

TEST_F(ApplicationTest, DeviceIdentifierIsMadeOnceKeptInTheDataFolderAndNeverLogged) {
    // The capture spans all three engines, so the search at the end covers the lines logged while
    // the identifier was made, read back and made anew elsewhere.
    LogCapture log;
    std::string first;
    {
        EngineScope engine;
        Application::SetPersistentDataPath(dir.string());
        first = Application::deviceUniqueIdentifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(Application::deviceUniqueIdentifier(), first);
    }
    {
        EngineScope engine;
        Application::SetPersistentDataPath(dir.string());
        // A new engine over the same folder gives the same identifier, so it was read from disk
        // and not kept in memory.
        EXPECT_EQ(Application::deviceUniqueIdentifier(), first);
    }
    {
        EngineScope engine;
        Application::SetPersistentDataPath((dir / "other").string());
        EXPECT_NE(Application::deviceUniqueIdentifier(), first);
    }
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find(first), std::string::npos);
}

TEST_F(ApplicationTest, DamagedDeviceIdentifierFileIsReplaced) {
    fs::create_directories(dir);
    // The text isn't a valid identifier, so a new one of 32 characters is made and a warning tells
    // of the change.
    std::ofstream(dir / "device_id") << "not an id";
    EngineScope engine;
    Application::SetPersistentDataPath(dir.string());
    LogCapture log;
    const std::string id = Application::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "device identifier is not valid"));
}

TEST_F(ApplicationTest, QuitEndsTheRealClockLoop) {
    EngineScope engine;
    struct Quitter : Component {
        int frames = 0;
        void Update() override {
            if (++frames == 3)
                Application::Quit();
        }
    };
    auto& q = GameObject::Create("q").AddComponent<Quitter>();
    // Quit is called in the third Update, and that frame still counts, so Run returns 3. The limit
    // of 100 only keeps the test from running on if Quit had no effect.
    EXPECT_EQ(engine->Run(nullptr, 100), 3);
    EXPECT_EQ(q.frames, 3);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, RunStopsOnTheStopFlagOrFrameLimit) {
    EngineScope engine;
    // The flag is already set, so Run returns without a single frame. Once it is cleared, the
    // limit of 4 ends the loop.
    std::atomic<bool> stop{true};
    EXPECT_EQ(engine->Run(&stop, 100), 0);
    stop = false;
    EXPECT_EQ(engine->Run(&stop, 4), 4);
}

TEST_F(ApplicationTest, LanguageFromLocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Either an underscore or a hyphen may follow the language, and an encoding at the end is
    // ignored. For Chinese the region decides between the two scripts.
    const std::vector<Case> cases = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE", SystemLanguage::German},
        {"pt-BR", SystemLanguage::Portuguese},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"nb_NO", SystemLanguage::Norwegian},
        {"C", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language);
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
}

TEST_F(ApplicationTest, SettingsBelongToTheEngine) {
    {
        EngineScope engine;
        Application::SetTargetFrameRate(30);
        Application::SetVersion("2.3.4");
        Application::SetIsEditor(true);
        EXPECT_TRUE(Application::isEditor());
        EXPECT_EQ(Application::targetFrameRate(), 30);
        // A rate of 0 is stored as -1, the same value a new engine starts with.
        Application::SetTargetFrameRate(0);
        EXPECT_EQ(Application::targetFrameRate(), -1);
    }
    // The first engine has ended, so its rate, version and editor flag must be gone and the
    // defaults back.
    EngineScope engine;
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_FALSE(Application::isEditor());
}

}  // namespace
