#include "tools/sandbox/SandboxSounds.h"

#include <nlohmann/json.hpp>

namespace Tools {

namespace {

using nlohmann::json;

// A sound that plays once, as the interface's clicks and the pickups do.
json OneShot(const char* path, double seconds = 0.4) {
    return {{"path", path}, {"length", seconds}};
}

json Loop(const char* path, double seconds) {
    return {{"path", path}, {"length", seconds}, {"loop", true}, {"fadeOut", 1.0}};
}

json Bank(const char* name, json events, json buses = json::array()) {
    json bank{{"name", name}, {"events", std::move(events)}};
    if (!buses.empty())
        bank["buses"] = std::move(buses);
    return bank;
}

}  // namespace

std::vector<SandboxBank> SandboxBanks() {
    // The interface's one-shots by path; some roles share a sound, so each path is listed once.
    json ui = json::array();
    for (const char* path : {"event:/SFX/UI/Quests Open",
                             "event:/SFX/UI/Quests Close",
                             "event:/SFX/UI/Left Tabs Menu Toggle",
                             "event:/SFX/UI/Inventory Open",
                             "event:/SFX/UI/Inventory Close",
                             "event:/SFX/UI/Text Box Appear",
                             "event:/SFX/UI/Text Box Disappear",
                             "event:/SFX/UI/Shop Open",
                             "event:/SFX/UI/Exit Settings",
                             "event:/SFX/UI/Gloamling Management",
                             "event:/SFX/UI/Click Squad",
                             "event:/SFX/UI/Play Button",
                             "event:/SFX/UI/Cycle Season Pass Items",
                             "event:/SFX/UI/Generic Click",
                             "event:/SFX/UI/Checkbox Check",
                             "event:/SFX/UI/Checkbox Uncheck",
                             "event:/SFX/UI/Dropdown Menu Clicked",
                             "event:/SFX/UI/Settings Adjust Slider",
                             "event:/SFX/UI/Highlight Ability",
                             "event:/SFX/UI/Shop Purchase"})
        ui.push_back(OneShot(path));
    ui.push_back(Loop("event:/SFX/UI/Text Loop", 2.0));

    json worldMusic = Loop("event:/MUSIC/WORLD 1", 96.0);
    worldMusic["parameters"] =
        json::array({{{"name", "MusicControl"}, {"default", 1}, {"min", 0}, {"max", 1}}});

    const json banks[] = {
        Bank("Master", json::array(),
             json::array({"bus:/MUSIC PUBLIC", "bus:/SFX PUBLIC", "bus:/UI PUBLIC"})),
        Bank("Master.strings", json::array()),
        Bank("TitleMusic", json::array({Loop("event:/MUSIC/TITLE BETA THEME", 120.0)})),
        Bank("SFX UI", std::move(ui)),
        Bank("Music", json::array({std::move(worldMusic)})),
        Bank("SFX Game", json::array({OneShot("event:/SFX/PLAYER/Footstep Grass", 0.3),
                                      OneShot("event:/SFX/PLAYER/Footstep Sand", 0.3),
                                      OneShot("event:/SFX/INTERACT/Pickup Coin Item"),
                                      OneShot("event:/SFX/INTERACT/Pickup Flower Item"),
                                      OneShot("event:/SFX/INTERACT/Pickup Large Item")})),
        Bank("SFX Monster", json::array()),
    };
    const char* files[] = {"master", "master_strings", "title_music", "sfx_ui",
                           "music",  "sfx_game",       "sfx_monster"};

    std::vector<SandboxBank> out;
    for (std::size_t i = 0; i < std::size(banks); ++i)
        out.push_back({"Audio/Banks/" + banks[i]["name"].get<std::string>(),
                       std::string("audio/") + files[i] + ".bank.json", banks[i].dump(2) + "\n"});
    return out;
}

}  // namespace Tools
