#pragma once
// Stored preferences: a small key/value store in one JSON file, loaded on first use and written
// atomically (temporary file, flush to disk, rename) on Save. A file that cannot be read is kept aside
// as "<file>.corrupt" so its contents are not lost, and the store starts empty.
#include <map>
#include <string>
#include <variant>

namespace Platform {

class Preferences {
public:
    explicit Preferences(std::string filePath);
    ~Preferences();  // saves unsaved changes
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "");
    int GetInt(const std::string& key, int fallback = 0);
    float GetFloat(const std::string& key, float fallback = 0.0f);
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file if anything changed; false (and an error line) when it could not be written.
    bool Save();
    const std::string& FilePath() const { return path_; }

private:
    using Value = std::variant<std::string, int, float>;
    void EnsureLoaded();

    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::map<std::string, Value> values_;
};

}  // namespace Platform
