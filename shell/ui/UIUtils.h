#pragma once
// Shared operations of the screens: sprite loaders that fill an image from content by address, and the
// removal of every widget of one kind under a container.
//
//   UIUtils::LoadItemSprite(*this, item.Id, *icon);        // "Assets/Items/item_<id>.png"
//   UIUtils::LoadAbilitySprite(*this, ability.EffectId, *icon);
//   UIUtils::ClearWidgets<ItemWidget>(*this, listContent->GetTransform());
//
// Loading. The image turns fully transparent at once, and the load runs as a routine on `owner` (it
// stops with it: an owner deactivated or destroyed first leaves the image transparent). When the load
// is done the image gets the sprite (none when the load failed) and turns opaque white. Only an image's
// latest request is shown: a screen that switches quickly (a list row reused for another item) never
// ends up with the icon of an earlier request that happened to finish last. The handle of a request
// that a newer one replaced is released at once, and the handle of the sprite an image shows is held
// until another sprite replaces it or the image's object is destroyed. A failed load logs one warning
// naming its address (the content layer's). Addresses are only looked up in the content catalog, never
// made into paths, so ids from the server are safe to pass. No table of loads is kept: every call
// loads again (loads of one address share the content layer's load).
//
// ClearWidgets destroys the object of every component of type T on the container and below it whose
// object is active; those on inactive objects are left alone. Destroying is deferred to the end of the
// frame, so the widgets are still found until then.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace Harrowlane::Core::UI {

class UIUtils {
public:
    static void LoadSprite(Platform::Component& owner, std::string_view path,
                           Platform::UI::Image& imageContainer);
    static void LoadItemSprite(Platform::Component& owner, int id, Platform::UI::Image& imageContainer);
    // name: the ability's effect id; lower case and without spaces in the address.
    static void LoadAbilitySprite(Platform::Component& owner, std::string_view name,
                                  Platform::UI::Image& imageContainer);

    static std::string ItemSpriteAddress(int id);
    static std::string AbilitySpriteAddress(std::string_view name);

    // owner is the screen asking; the destroys do not depend on it.
    template <class T>
    static void ClearWidgets(const Platform::Component& /*owner*/, Platform::Transform& container) {
        for (T* widget : container.GetGameObject().GetComponentsInChildren<T>(false))
            Platform::Destroy(&widget->GetGameObject());
    }
};

}  // namespace Harrowlane::Core::UI
