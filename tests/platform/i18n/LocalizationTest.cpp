/*
 * Checks the language tables: how a term is looked up, when the language changes, how later tables
 * merge and how bad ones are refused. The fixture loads one menu table before each test and
 * records the language names sent by the change event. Localization is reached through static
 * calls, so the engine scope has to exist before any of them.
 */
#include "platform/i18n/Localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;

namespace {

// The gaps matter: French has no Menu/Quit, which forces the fallback to English, and German is
// present but disabled.
constexpr const char* kMenu = R"({
  "default": "English",
  "languages": [
    { "name": "English", "terms": { "Menu/Play": "Play", "Menu/Quit": "Quit" } },
    { "name": "French",  "terms": { "Menu/Play": "Jouer" } },
    { "name": "German",  "enabled": false, "terms": { "Menu/Play": "Spielen" } }
  ]
})";

class LocalizationTest : public ::testing::Test {
protected:
    EngineScope engine;
    std::vector<std::string> changes;
    // Declared last, so it is destroyed first, while the vector its callback writes to still
    // exists. It is also in place before SetUp loads the table.
    Subscription sub =
        Localization::OnLanguageChanged().Subscribe([this](const std::string& l) { changes.push_back(l); });
    void SetUp() override { ASSERT_TRUE(Localization::LoadTable(kMenu, "Strings/menu")); }
};

TEST_F(LocalizationTest, LooksUpTheCurrentThenTheDefaultLanguageThenTheTermItself) {
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::EnabledLanguages(), (std::vector<std::string>{"English", "French"}));
    ASSERT_TRUE(Localization::SetLanguage("French"));
    struct Case {
        const char* term;
        const char* shown;
    };
    // Play is found in French, Quit only in the default English, and Shop in neither, so the term
    // itself is shown.
    for (const Case& c :
         {Case{"Menu/Play", "Jouer"}, Case{"Menu/Quit", "Quit"}, Case{"Menu/Shop", "Menu/Shop"}})
        EXPECT_EQ(Localization::Get(c.term), c.shown) << c.term;
    EXPECT_FALSE(Localization::Has("Menu/Shop"));
}

TEST_F(LocalizationTest, ChangingTheLanguageRaisesTheEventOnlyOnAChange) {
    LogCapture log;
    EXPECT_TRUE(Localization::SetLanguage("French"));
    EXPECT_TRUE(Localization::SetLanguage("French"));
    EXPECT_FALSE(Localization::SetLanguage("German"));  // disabled
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    // The repeated call succeeds without a second event. Nothing was recorded for the table load
    // in SetUp either.
    EXPECT_EQ(changes, std::vector<std::string>{"French"});
    // One warning for the disabled language and one for the unknown one.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
    EXPECT_EQ(Localization::Get("Menu/Play"), "Jouer");
}

TEST_F(LocalizationTest, ALaterTableAddsTermsAndLanguages) {
    // Tables merge term by term: French gains Quit and keeps Play. This table names no default, so
    // English stays, and a language without an enabled entry counts as enabled.
    ASSERT_TRUE(Localization::LoadTable(
        R"({"languages":[{"name":"French","terms":{"Menu/Quit":"Quitter"}},{"name":"Spanish","terms":{}}]})",
        "more"));
    Localization::SetLanguage("French");
    EXPECT_EQ(Localization::Get("Menu/Quit"), "Quitter");
    EXPECT_EQ(Localization::Get("Menu/Play"), "Jouer");
    EXPECT_EQ(Localization::DefaultLanguage(), "English");
    EXPECT_EQ(Localization::EnabledLanguages(), (std::vector<std::string>{"English", "French", "Spanish"}));
}

TEST_F(LocalizationTest, AMalformedTableIsRefusedWholeWithOneErrorLine) {
    const char* bad[] = {
        "{ not json",
        "[]",
        R"({"languages": {}})",
        R"({"languages": [{"terms": {}}]})",
        R"({"languages": [{"name": "French", "terms": {"Menu/Play": 3}}]})",
        // The first language is fine: it must not be applied either.
        R"({"languages": [{"name": "French", "terms": {"Menu/Play": "Changed"}}, {"name": "Dutch", "enabled": "yes"}]})",
        R"({"default": 7, "languages": []})",
    };
    // With French current, a partly applied table would show up below as Changed instead of Jouer.
    Localization::SetLanguage("French");
    for (const char* text : bad) {
        // A new capture for each text keeps the error count separate.
        LogCapture log;
        EXPECT_FALSE(Localization::LoadTable(text, "Strings/bad")) << text;
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("Strings/bad"), std::string::npos);
    }
    EXPECT_EQ(Localization::Get("Menu/Play"), "Jouer");
    EXPECT_EQ(Localization::EnabledLanguages(), (std::vector<std::string>{"English", "French"}));
}

// Uses no fixture, because its SetUp would load a table.
TEST(LocalizationEmptyTest, WithoutTablesTheTermIsShown) {
    EngineScope engine;
    EXPECT_EQ(Localization::CurrentLanguage(), "");
    EXPECT_EQ(Localization::Get("Menu/Play"), "Menu/Play");
}

}  // namespace
