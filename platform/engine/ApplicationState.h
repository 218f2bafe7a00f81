#pragma once
// What one engine knows about its application: the data folder, version, language, device identifier,
// frame-rate cap, quit request, address opener, stored preferences, screen size and refresh rate. Plain state
// that the Application, PlayerPrefs and Camera facades read and set; they hold the rules (defaults,
// validation).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Preferences.h"

namespace Platform {

struct ApplicationState {
    std::string dataPath;  // empty: not chosen yet
    std::string version;   // empty: not set
    SystemLanguage language = SystemLanguage::Unknown;
    bool languageSet = false;  // language was read from the environment or set
    std::string deviceId;      // a secret: never log it
    bool editor = false;
    int targetFrameRate = -1;
    bool quitRequested = false;
    UrlOpener opener;                    // empty: the default opener
    std::unique_ptr<Preferences> prefs;  // opened on first use, for the current data folder
    glm::ivec2 screenSize{1920, 1080};
    int refreshRate = 60;

    // Writes unsaved preferences (the engine calls this on shutdown).
    void SavePreferences() {
        if (prefs)
            prefs->Save();
    }
};

}  // namespace Platform
