/*
 * Keeps string tables per engine and turns a term into text in the current language. A JSON text
 * is first parsed into a separate structure and then merged into the shared state, which lookups,
 * language switches and the change event all use. Text lookup tries the current language, then the
 * default one, and falls back to the term itself. Loading the first table also picks the default
 * and current language, so lookups work before any explicit switch.
 */
#include "platform/i18n/Localization.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

struct Language {
    std::string name;
    bool enabled = true;
    // The transparent comparator lets find take a string_view without building a temporary string.
    std::map<std::string, std::string, std::less<>> terms;
};

struct Tables {
    std::vector<Language> languages;  // first-named order
    std::string defaultLanguage;
    std::string current;
    Event<const std::string&> changed;

    // Exact, case-sensitive match; null when absent. The pointer goes into the vector, so adding
    // or clearing languages invalidates it.
    Language* Find(std::string_view name) {
        auto it = std::find_if(languages.begin(), languages.end(),
                               [&](const Language& l) { return l.name == name; });
        return it == languages.end() ? nullptr : &*it;
    }
    // Null for an unknown language, a disabled one and a missing term alike, so callers can go
    // straight to their next fallback. An empty text still counts as found.
    const std::string* Lookup(std::string_view language, std::string_view term) {
        Language* l = Find(language);
        if (!l || !l->enabled)
            return nullptr;
        auto it = l->terms.find(term);
        return it == l->terms.end() ? nullptr : &it->second;
    }
};

Tables& State() {
    return EngineLocal<Tables>();
}

struct Parsed {
    // Stays unset when the table has no "default", which lets LoadTable choose the first language
    // instead.
    std::optional<std::string> defaultLanguage;
    std::vector<Language> languages;
};

// The whole table is checked before anything is applied, so a bad one changes nothing.
std::optional<Parsed> Parse(std::string_view text, std::string& error) {
    using nlohmann::json;
    std::optional<json> parsed = Json::Parse(text, error);
    if (!parsed)
        return std::nullopt;
    json& doc = *parsed;
    if (!doc.is_object()) {
        error = "the table is not an object";
        return std::nullopt;
    }
    Parsed out;
    if (auto it = doc.find("default"); it != doc.end()) {
        // The type is tested first because get_ref throws on a value that is not a string.
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            error = "\"default\" is not a language name";
            return std::nullopt;
        }
        out.defaultLanguage = it->get<std::string>();
    }
    auto languages = doc.find("languages");
    if (languages == doc.end() || !languages->is_array()) {
        error = "\"languages\" is not a list";
        return std::nullopt;
    }
    for (const json& entry : *languages) {
        // A bad entry ends the parse, so the number accepted so far is this entry's zero-based
        // position: a nameless third entry is reported as "language 2".
        const std::size_t index = out.languages.size();
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() ||
            name->get_ref<const std::string&>().empty()) {
            error = "language " + std::to_string(index) + " has no name";
            return std::nullopt;
        }
        Language lang;
        lang.name = name->get<std::string>();
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (!enabled->is_boolean()) {
                error = "\"enabled\" of " + lang.name + " is not true or false";
                return std::nullopt;
            }
            lang.enabled = enabled->get<bool>();
        }
        if (auto terms = entry.find("terms"); terms != entry.end()) {
            if (!terms->is_object()) {
                error = "\"terms\" of " + lang.name + " is not an object";
                return std::nullopt;
            }
            for (const auto& [key, value] : terms->items()) {
                if (!value.is_string()) {
                    error = "term \"" + key + "\" of " + lang.name + " is not a text";
                    return std::nullopt;
                }
                lang.terms[key] = value.get<std::string>();
            }
        }
        out.languages.push_back(std::move(lang));
    }
    return out;
}

}  // namespace

bool Localization::LoadTable(std::string_view json, std::string_view source) {
    std::string error;
    auto parsed = Parse(json, error);
    if (!parsed) {
        Log::Error("String table '{}' refused: {}", Log::OneLine(std::string(source)), Log::OneLine(error));
        return false;
    }
    Tables& s = State();
    // A name repeated within one table merges too, since its first entry is already in the state
    // when the second is looked up.
    for (Language& incoming : parsed->languages) {
        Language* known = s.Find(incoming.name);
        if (!known) {
            s.languages.push_back(std::move(incoming));
            continue;
        }
        // An entry without "enabled" arrives as true, so repeating a disabled language that way
        // enables it again.
        known->enabled = incoming.enabled;
        for (auto& [key, value] : incoming.terms)
            known->terms[key] = std::move(value);
    }
    // Once set, the default holds until Clear; a later table naming another one does not replace
    // it.
    if (s.defaultLanguage.empty())
        s.defaultLanguage =
            parsed->defaultLanguage.value_or(s.languages.empty() ? "" : s.languages.front().name);
    // No event is raised here. The default may name a disabled or unloaded language, in which case
    // lookups in it find nothing.
    if (s.current.empty() && !s.defaultLanguage.empty())
        s.current = s.defaultLanguage;
    return true;
}

// Subscribers to the change event are kept and are not notified. Until another table is loaded,
// Get returns its terms unchanged.
void Localization::Clear() {
    Tables& s = State();
    s.languages.clear();
    s.defaultLanguage.clear();
    s.current.clear();
}

std::vector<std::string> Localization::EnabledLanguages() {
    std::vector<std::string> out;
    for (const Language& l : State().languages)
        if (l.enabled)
            out.push_back(l.name);
    return out;
}

bool Localization::IsEnabled(std::string_view language) {
    const Language* l = State().Find(language);
    return l && l->enabled;
}

const std::string& Localization::DefaultLanguage() {
    return State().defaultLanguage;
}

// Refers to the live state, so the text changes with SetLanguage or Clear; copy it to remember the
// earlier language.
const std::string& Localization::CurrentLanguage() {
    return State().current;
}

bool Localization::SetLanguage(std::string_view language) {
    Tables& s = State();
    if (!IsEnabled(language)) {
        Log::Warning("Language '{}' is not available; staying with '{}'", Log::OneLine(std::string(language)),
                     s.current);
        return false;
    }
    // Choosing the language already in use succeeds without raising the event.
    if (s.current == language)
        return true;
    s.current = std::string(language);
    const std::string now = s.current;  // a subscriber may change the language again
    s.changed.Raise(now);
    return true;
}

// With French current and English the default, a "Menu/Play" that only English has gives the
// English text. The result is a copy, unaffected by later loads.
std::string Localization::Get(std::string_view term) {
    Tables& s = State();
    if (const std::string* text = s.Lookup(s.current, term))
        return *text;
    if (const std::string* text = s.Lookup(s.defaultLanguage, term))
        return *text;
    return std::string(term);
}

// Makes the same two lookups as Get, so false means Get would hand back the term itself.
bool Localization::Has(std::string_view term) {
    Tables& s = State();
    return s.Lookup(s.current, term) || s.Lookup(s.defaultLanguage, term);
}

Event<const std::string&>& Localization::OnLanguageChanged() {
    return State().changed;
}

}  // namespace Platform
