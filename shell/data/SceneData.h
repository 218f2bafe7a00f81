#pragma once
// The names of the client's scenes. Built-in scenes are part of the application; remote ones are content
// addressed by the same name. Room scenes are not listed: they are named by the room id the game server
// sends, and that id is only ever looked up as a scene name.
#include <string_view>

namespace Harrowlane::Core::Data {

struct SceneData {
    static constexpr std::string_view SPLASH = "splash";              // built-in base (boot)
    static constexpr std::string_view LOGIN = "login2";               // built-in base
    static constexpr std::string_view DOWNLOAD = "download";          // built-in base
    static constexpr std::string_view LOBBY = "LOBBY";                // not used
    static constexpr std::string_view MAINMENU = "mainmenu";          // remote base
    static constexpr std::string_view SETTINGS = "Settings";          // built-in overlay
    static constexpr std::string_view BATTLE = "Battle_v2";           // remote base
    static constexpr std::string_view INGAMEUI = "ingame";            // remote overlay (world UI)
    static constexpr std::string_view TRANSITION = "Transition";      // not used
    static constexpr std::string_view NOTIFICATION = "Notification";  // built-in overlay
    static constexpr std::string_view SEASON_PASS = "SeasonPass";     // remote overlay
    static constexpr std::string_view INVENTORY = "Inventory";        // remote overlay
    static constexpr std::string_view MONSTERS = "Monsters";          // remote overlay
    static constexpr std::string_view STORE = "Store";                // remote overlay
    static constexpr std::string_view QUEST = "Quest";                // remote overlay
};

}  // namespace Harrowlane::Core::Data
