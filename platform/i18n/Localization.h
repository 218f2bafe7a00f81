#pragma once
// String tables and the current language.
//
//   Localization::LoadTable(text, "Strings/menu");        // a JSON text asset, see below
//   Localization::SetLanguage("French");                  // raises OnLanguageChanged when it changes
//   label.text = Localization::Get("Menu/Play");          // "Jouer"
//
// A table is one JSON object:
//   { "default": "English",
//     "languages": [ { "name": "English", "terms": { "Menu/Play": "Play" } },
//                    { "name": "French",  "terms": { "Menu/Play": "Jouer" } },
//                    { "name": "German",  "enabled": false, "terms": { } } ] }
// "default" is optional (the first table that names one sets it; else the first language loaded). A
// later table adds languages and terms, and replaces the text of a term it repeats. A language is offered
// when enabled (the default), and its terms are looked up only then.
//
// Lookup: the current language, then the default language, then the term itself, so a missing
// translation shows its key rather than nothing.
//
// Bad input: a table that is not valid JSON or not of this shape is refused whole with one error line
// naming its source; nothing loaded before changes. Setting an unknown or disabled language logs a
// warning and keeps the current one. Main thread only; the state belongs to the current engine.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

struct Localization {
    // source names the table in log lines.
    static bool LoadTable(std::string_view json, std::string_view source);
    static void Clear();

    // Enabled languages in the order the tables first named them.
    static std::vector<std::string> EnabledLanguages();
    static bool IsEnabled(std::string_view language);
    static const std::string& DefaultLanguage();
    // Empty until a table is loaded; then the default language until SetLanguage.
    static const std::string& CurrentLanguage();
    static bool SetLanguage(std::string_view language);

    static std::string Get(std::string_view term);
    // True when the current or the default language has the term.
    static bool Has(std::string_view term);

    // Raised with the new language's name after it changed.
    static Event<const std::string&>& OnLanguageChanged();
};

}  // namespace Platform
