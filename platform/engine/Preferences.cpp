/*
 * Keeps typed values in memory and mirrors them to a JSON object on disk. Each read or change
 * first goes through EnsureLoaded, so the file's contents are in values_ before anything is looked
 * up or altered. Changes only set dirty_; Save writes the whole map and clears the flag on
 * success, and the destructor makes a last attempt.
 */
#include "platform/engine/Preferences.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace Platform {

Preferences::Preferences(std::string filePath) : path_(std::move(filePath)) {}

Preferences::~Preferences() {
    Save();
}

void Preferences::EnsureLoaded() {
    if (loaded_)
        return;
    // Set before reading, so a missing or unreadable file is tried once and not on every access.
    loaded_ = true;
    auto text = AtomicFile::Read(path_);
    if (!text)
        return;
    std::string unreadable;
    std::optional<nlohmann::json> parsed = Json::Parse(*text, unreadable);
    if (!parsed || !parsed->is_object()) {
        // Keep the unreadable file aside (never over an earlier copy) instead of overwriting it on the next
        // save.
        std::string why;
        if (const auto aside = AtomicFile::KeepAside(path_, &why))
            Log::Warning("Preferences file is not valid JSON; kept as {} and starting empty", *aside);
        else
            Log::Warning("Preferences file is not valid JSON and could not be kept ({}); starting empty",
                         why);
        return;
    }
    for (auto& [key, value] : parsed->items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            // Non-negative integers are parsed as unsigned and need their own comparison, since a
            // huge one would not fit the signed type. Both 3000000000 and -3000000000 are rejected
            // against int's limits. A skipped entry is absent from values_, so the next successful
            // write drops it from the file.
            if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                           : (value.get<std::int64_t>() > std::numeric_limits<int>::max() ||
                                              value.get<std::int64_t>() < std::numeric_limits<int>::min())) {
                Log::Warning("Preference '{}' is out of range and was ignored", key);
                continue;
            }
            values_[key] = static_cast<int>(value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            values_[key] = value.get<float>();
        } else {
            Log::Warning("Preference '{}' has an unsupported type and was ignored", key);
        }
    }
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* s = std::get_if<std::string>(&it->second))
        return *s;
    // The key exists with another type. Nothing is converted: a stored 12 is not returned as text.
    return fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* i = std::get_if<int>(&it->second))
        return *i;
    return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) {
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (auto* f = std::get_if<float>(&it->second))
        return *f;
    // JSON written as 3 rather than 3.0 loads as an int, so whole numbers are accepted here too.
    // GetInt does not do the reverse: a stored 2.5 gives its fallback.
    if (auto* i = std::get_if<int>(&it->second))
        return static_cast<float>(*i);
    return fallback;
}

void Preferences::SetString(const std::string& key, std::string value) {
    // Loading must come first; a later load would replace the new value with the one in the file.
    EnsureLoaded();
    values_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

void Preferences::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    values_[key] = value;
    dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) {
    EnsureLoaded();
    return values_.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    EnsureLoaded();
    // Deleting an absent key erases nothing and causes no write.
    if (values_.erase(key))
        dirty_ = true;
}

void Preferences::DeleteAll() {
    EnsureLoaded();
    if (!values_.empty())
        dirty_ = true;
    values_.clear();
}

bool Preferences::Save() {
    // Only changes made after loading set dirty_, so a store that was never used cannot replace
    // the file with an empty one.
    if (!dirty_)
        return true;
    // Starts as an object rather than null, so an emptied store is written as {} and passes the
    // is_object check on the next load.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values_) {
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Infinities and NaN become 0.0 in the file only; the value in memory stays as it
                // was until the next load.
                if constexpr (std::is_same_v<V, float>)
                    doc[key] =
                        std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(0.0f);  // JSON has no NaN
                else
                    doc[key] = v;
            },
            entry.second);
    }
    std::string error;
    // Invalid UTF-8 in a value is replaced rather than failing the whole save.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // On failure dirty_ stays set, so a later Save or the destructor tries again.
    if (!AtomicFile::Write(path_, text, &error)) {
        Log::Error("Preferences could not be saved: {}", error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace Platform
