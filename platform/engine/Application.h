#pragma once
// Application services: data folder, version, language, device identifier, frame-rate cap, quitting and
// opening web addresses. State belongs to the current engine, so tests start clean.
// The lower-case getters keep the names the game's host gives them, so game code reads as written for it.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class SystemLanguage {
    Unknown,
    English,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Dutch,
    Russian,
    Polish,
    Turkish,
    Japanese,
    Korean,
    ChineseSimplified,
    ChineseTraditional,
    Chinese,
    Arabic,
    Swedish,
    Norwegian,
    Danish,
    Finnish,
    Czech,
    Hungarian,
    Greek,
    Thai,
    Vietnamese,
    Indonesian,
    Ukrainian,
};
std::string_view SystemLanguageName(SystemLanguage language);
// From a locale text such as "de_DE.UTF-8" or "pt-BR".
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// Opens an address in the user's browser; returns false when it could not be handed over.
using UrlOpener = std::function<bool(const std::string& url)>;

class Application {
public:
    // Folder for the settings file, stored preferences and the device identifier. Created on demand.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static const std::string& version();
    static void SetVersion(std::string version);

    // From LC_ALL / LC_MESSAGES / LANG unless set.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);

    // Generated once and kept in the data folder. A secret: never log it.
    static const std::string& deviceUniqueIdentifier();

    // Whether the game runs inside an editing tool. This client has none, so it is false unless a test
    // sets it to exercise the paths written for one.
    static bool isEditor();
    static void SetIsEditor(bool editor);

    // Frames per second the real clock aims at; -1 (or 0): as fast as possible.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Ends the frame loop after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    // Hands the address to the opener (by default "xdg-open" started without a shell). Only http, https
    // and mailto addresses without control characters are passed on.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(UrlOpener opener);
    static bool DefaultUrlOpener(const std::string& url);
};

}  // namespace Platform
