#pragma once
// A table of sprite loads by address, shared by the screens that show many icons at once (the battle's
// menus, panels and result screen): one load handle per address for as long as the owner of the table
// keeps it, and every image showing the sprite of its own latest request.
//
//   cache.LoadAbilitySprite(controller, def.EffectId, *icon);   // "Fire Ball" -> ".../fireball.png"
//   cache.LoadElementSprite(controller, "Pyro", *element);      // "None" leaves the image transparent
//   cache.ReleaseAll();                                         // when the owner goes inactive
//
// Loading. The image turns fully transparent at once; the load runs as a routine on `owner` (it stops
// with it). An address the table lacks is requested and its handle stored at once, so two requests of
// one address share one handle. An address whose handle was released (ReleaseAll) or is no longer valid
// is requested afresh and the fresh handle takes the entry's place, so the next ReleaseAll gives it back
// too. When the load is done the image shows the sprite and turns opaque white, but only when the load
// gave a sprite (a failed one leaves the image transparent) and only when the image's latest request
// was this one: a slow load never overwrites a newer icon. A failed handle stays in the table, so a
// later request of that address shows nothing without loading again.
//
// ReleaseAll gives back every handle, those of loads still running included (their routines then end
// without showing anything); the entries stay, so a later request loads again. Destroying the table
// releases what it still holds. Addresses are only looked up in the content catalog. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/content/Content.h"
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"

namespace Harrowlane::Core::UI {

class SpriteCache {
public:
    static constexpr std::string_view ElementFolder = "Assets/Effects/Sprites/Element/";

    SpriteCache() = default;
    ~SpriteCache() { ReleaseAll(); }
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    void LoadSprite(Platform::Component& owner, std::string_view path, Platform::UI::Image& imageContainer);
    // name: an element's name; "None" loads nothing.
    void LoadElementSprite(Platform::Component& owner, std::string_view name,
                           Platform::UI::Image& imageContainer);
    // name: an ability's effect id (UIUtils::AbilitySpriteAddress).
    void LoadAbilitySprite(Platform::Component& owner, std::string_view name,
                           Platform::UI::Image& imageContainer);

    void ReleaseAll();

    // Entries, valid or not, and whether an address holds a valid handle.
    std::size_t Size() const { return table_.size(); }
    bool Holds(std::string_view path) const;

private:
    std::map<std::string, Platform::ContentHandle<Platform::Sprite>, std::less<>> table_;
};

}  // namespace Harrowlane::Core::UI
