/*
 * Offers application-wide settings and services as static calls over the ApplicationState of the
 * current engine, so a different current engine means different values. The data path, version,
 * language and device identifier are worked out on first read and then kept. The identifier is
 * stored in a file under the data path, so changing the path drops the one in memory. OpenURL
 * filters an address and hands it to the installed opener, or by default to xdg-open in a process
 * of its own.
 */
#include "platform/engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <utility>

#include "platform/engine/ApplicationState.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"

// Handed to the child process so that xdg-open sees the same session variables as the client.
extern char** environ;

namespace Platform {
namespace {

constexpr const char* kDeviceIdFile = "device_id";

// Has to accept exactly what NewDeviceId makes, 32 lowercase hex digits; otherwise a stored
// identifier would be replaced on the next run.
bool IsDeviceId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

std::string NewDeviceId() {
    std::random_device rd;
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 128 bits
        // Bytes come out lowest first, each with its high digit first: 0x12345678 becomes
        // 78563412. Four draws of four bytes give the 32 digits.
        std::uint32_t v = rd();
        for (int j = 0; j < 4; ++j) {
            id.push_back(hex[(v >> (j * 8 + 4)) & 0xf]);
            id.push_back(hex[(v >> (j * 8)) & 0xf]);
        }
    }
    return id;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool AllowedUrl(const std::string& url) {
    if (url.empty() || url.size() > 8192)
        return false;
    // Turns down control characters such as line breaks and tabs; bytes from 0x80 up pass.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f)
            return false;
    const std::string lower = Lower(url.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

}  // namespace

// The names are indexed by the enum's value, so their order has to follow SystemLanguage. A value
// outside the array, a negative one included once it is cast to size_t, gives Unknown.
std::string_view SystemLanguageName(SystemLanguage l) {
    static constexpr std::array<std::string_view, 28> names{"Unknown",
                                                            "English",
                                                            "German",
                                                            "French",
                                                            "Spanish",
                                                            "Italian",
                                                            "Portuguese",
                                                            "Dutch",
                                                            "Russian",
                                                            "Polish",
                                                            "Turkish",
                                                            "Japanese",
                                                            "Korean",
                                                            "ChineseSimplified",
                                                            "ChineseTraditional",
                                                            "Chinese",
                                                            "Arabic",
                                                            "Swedish",
                                                            "Norwegian",
                                                            "Danish",
                                                            "Finnish",
                                                            "Czech",
                                                            "Hungarian",
                                                            "Greek",
                                                            "Thai",
                                                            "Vietnamese",
                                                            "Indonesian",
                                                            "Ukrainian"};
    auto i = static_cast<std::size_t>(l);
    return i < names.size() ? names[i] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    const std::string l = Lower(locale);
    // pt_BR.UTF-8 is lowered to pt_br.utf-8 and cut at the underscore to pt. A locale with no
    // separator is compared whole.
    const std::string lang = l.substr(0, l.find_first_of("_-.@"));
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"en", SystemLanguage::English},    {"de", SystemLanguage::German},
        {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian},    {"pt", SystemLanguage::Portuguese},
        {"nl", SystemLanguage::Dutch},      {"ru", SystemLanguage::Russian},
        {"pl", SystemLanguage::Polish},     {"tr", SystemLanguage::Turkish},
        {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"ar", SystemLanguage::Arabic},     {"sv", SystemLanguage::Swedish},
        {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian},  {"da", SystemLanguage::Danish},
        {"fi", SystemLanguage::Finnish},    {"cs", SystemLanguage::Czech},
        {"hu", SystemLanguage::Hungarian},  {"el", SystemLanguage::Greek},
        {"th", SystemLanguage::Thai},       {"vi", SystemLanguage::Vietnamese},
        {"id", SystemLanguage::Indonesian}, {"uk", SystemLanguage::Ukrainian},
    };
    if (lang == "zh") {
        // The region or script decides, and it was cut from lang, so the whole locale is searched:
        // zh_TW and zh-Hant are traditional, zh_CN and a bare zh simplified.
        const bool traditional = l.find("tw") != std::string::npos || l.find("hk") != std::string::npos ||
                                 l.find("hant") != std::string::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (auto& [code, language] : table)
        if (lang == code)
            return language;
    return SystemLanguage::Unknown;
}

namespace {

ApplicationState& State() {
    return Engine::Current().App();
}

}  // namespace

const std::string& Application::persistentDataPath() {
    ApplicationState& e = State();
    // The working directory is read once, so a later change of directory does not move the data
    // folder.
    if (e.dataPath.empty())
        e.dataPath = (std::filesystem::current_path() / "data").string();
    return e.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    ApplicationState& e = State();
    e.dataPath = std::move(path);
    e.deviceId.clear();  // belongs to the old folder
}

const std::string& Application::version() {
    ApplicationState& e = State();
    if (e.version.empty())
        e.version = "1.0.0";
    return e.version;
}

void Application::SetVersion(std::string version) {
    State().version = std::move(version);
}

SystemLanguage Application::systemLanguage() {
    ApplicationState& e = State();
    // A separate flag, because Unknown is a valid result and must not cause the environment to be
    // read again.
    if (!e.languageSet) {
        e.languageSet = true;
        // The first variable that is not empty, C or POSIX decides, even when its language is not
        // in the table: LC_ALL=xx_YY gives Unknown and LANG is not tried.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(var);
            if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX") {
                e.language = SystemLanguageFromLocale(v);
                break;
            }
        }
    }
    return e.language;
}

void Application::SetSystemLanguage(SystemLanguage language) {
    ApplicationState& e = State();
    e.language = language;
    e.languageSet = true;
}

const std::string& Application::deviceUniqueIdentifier() {
    ApplicationState& e = State();
    if (!e.deviceId.empty())
        return e.deviceId;
    const std::string path = (std::filesystem::path(persistentDataPath()) / kDeviceIdFile).string();
    if (auto stored = AtomicFile::Read(path)) {
        std::string id = *stored;
        // The file is written with a closing newline, which IsDeviceId would reject.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
            id.pop_back();
        if (IsDeviceId(id)) {
            e.deviceId = id;
            return e.deviceId;
        }
        Log::Warning("The stored device identifier is not valid; a new one is made");
    }
    // Kept in memory even if storing it fails, so callers see one identifier for the rest of the
    // run unless the data path changes.
    e.deviceId = NewDeviceId();
    std::string error;
    if (!AtomicFile::Write(path, e.deviceId + "\n", &error))
        Log::Warning("The device identifier could not be stored: {}", error);
    return e.deviceId;
}

bool Application::isEditor() {
    return State().editor;
}
void Application::SetIsEditor(bool editor) {
    State().editor = editor;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1, so readers have one value to test.
    State().targetFrameRate = fps > 0 ? fps : -1;
}

void Application::Quit() {
    // Only raises the flag: the caller keeps running, and whoever polls IsQuitRequested has to act
    // on it.
    State().quitRequested = true;
}
bool Application::IsQuitRequested() {
    return State().quitRequested;
}

bool Application::OpenURL(const std::string& url) {
    if (!AllowedUrl(url)) {
        Log::Warning("OpenURL: refused an address that is not http, https or mailto");
        return false;
    }
    ApplicationState& e = State();
    // Works on a copy, so an opener that calls SetUrlOpener does not destroy itself while it runs.
    UrlOpener opener = e.opener ? e.opener : UrlOpener(&Application::DefaultUrlOpener);
    bool opened = false;
    Guarded("OpenURL failed", [&] { opened = opener(url); });
    return opened;
}

void Application::SetUrlOpener(UrlOpener opener) {
    State().opener = std::move(opener);
}

bool Application::DefaultUrlOpener(const std::string& url) {
    // An argument vector, never a shell: the address cannot inject commands.
    std::string program = "xdg-open";
    // argv takes mutable char pointers, hence the local copies; they need to live only until
    // posix_spawnp returns.
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The result is the error number itself, with 0 for success. Success means that the helper was
    // started, so a true from here does not say that the page opened.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("OpenURL: xdg-open could not be started");
        return false;
    }
    // Reap the helper without holding up the frame.
    std::thread([pid] {
        int status = 0;
        // Retries when a signal interrupts the wait. Unless it is waited for, the finished child
        // would remain as a zombie while the client runs.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Platform
