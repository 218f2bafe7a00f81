/*
 * A static front that keeps no state: each call goes through Store, which finds or creates the
 * Preferences object held by the current engine's application state, and forwards to it.
 */
#include "platform/engine/PlayerPrefs.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/ApplicationState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"

namespace Platform {

Preferences& PlayerPrefs::Store() {
    ApplicationState& app = Engine::Current().App();
    const std::string path =
        (std::filesystem::path(Application::persistentDataPath()) / "prefs.json").string();
    // The path is rebuilt on each call, so a changed data folder switches to a new store, after a
    // call to save the old one. Do not hold the returned reference across calls. Creating a store
    // reads nothing; its file is loaded on first use.
    if (!app.prefs || app.prefs->FilePath() != path) {
        app.SavePreferences();
        app.prefs = std::make_unique<Preferences>(path);
    }
    return *app.prefs;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    return Store().GetString(key, fallback);
}
int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    return Store().GetInt(key, fallback);
}
float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    return Store().GetFloat(key, fallback);
}
void PlayerPrefs::SetString(const std::string& key, std::string value) {
    Store().SetString(key, std::move(value));
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Save() {
    return Store().Save();
}

}  // namespace Platform
