/*
 * Static calls that read and change typed values by key in memory, and write them out on Save.
 */
#pragma once
// The current engine's stored preferences ("prefs.json" in the persistent data folder).
#include <string>

namespace Platform {

class Preferences;

class PlayerPrefs {
public:
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    // A value stored as another type gives the fallback.
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static void SetString(const std::string& key, std::string value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // True also when nothing had changed; after false, the changes stay in memory for another try.
    static bool Save();
    static Preferences& Store();
};

}  // namespace Platform
