#include "shell/ui/UIUtils.h"

#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "platform/content/Content.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Color.h"

namespace Harrowlane::Core::UI {
namespace {

using SpriteHandle = Platform::ContentHandle<Platform::Sprite>;

void ReleaseIfHeld(SpriteHandle& handle) {
    if (handle.IsValid())
        handle.Release();
    handle = {};
}

// An image's latest request and the handle of the sprite it shows. It sits on the image's object, so
// it goes when the image goes, giving both handles back.
class SpriteRequests : public Platform::Component {
public:
    std::string TypeName() const override { return "SpriteRequests"; }
    ~SpriteRequests() override {
        ReleaseIfHeld(pending);
        ReleaseIfHeld(shown);
    }

    static SpriteRequests& Of(Platform::GameObject& object) {
        if (auto* existing = object.GetComponent<SpriteRequests>())
            return *existing;
        return object.AddComponent<SpriteRequests>();
    }

    std::uint64_t latest = 0;  // the number of the latest request
    SpriteHandle pending;      // the latest request's handle until it is shown
    SpriteHandle shown;
};

// Waits on the image's own record rather than on a handle of its own: a newer request releases this
// one's handle, and a released load may never finish. The predicate captures only trivially
// destructible values: GCC 12 destroys a lambda temporary in a co_await expression twice, which would
// drop a captured handle's reference twice.
Platform::Routine LoadSpriteCR(Platform::Ref<Platform::UI::Image> image,
                               Platform::Ref<SpriteRequests> requests, std::uint64_t request) {
    co_await Platform::WaitUntil([requests, request] {
        const auto* state = requests.Get();
        return !state || state->latest != request || state->pending.IsDone();
    });
    auto* target = image.Get();
    auto* state = requests.Get();
    if (!target || !state || state->latest != request)
        co_return;
    target->sprite = state->pending.Result();  // none when the load failed
    target->color = Platform::UI::Colors::White;
    ReleaseIfHeld(state->shown);
    state->shown = std::exchange(state->pending, {});
    if (!target->sprite)
        ReleaseIfHeld(state->shown);
}

}  // namespace

void UIUtils::LoadSprite(Platform::Component& owner, std::string_view path,
                         Platform::UI::Image& imageContainer) {
    imageContainer.color = Platform::UI::Colors::Clear;
    SpriteRequests& state = SpriteRequests::Of(imageContainer.GetGameObject());
    // Loaded before the superseded request is given back, so asking again for the same address keeps
    // its load going instead of abandoning and restarting it.
    SpriteHandle superseded = std::exchange(state.pending, Platform::Content::LoadSprite(path));
    ReleaseIfHeld(superseded);
    const std::uint64_t request = ++state.latest;
    owner.StartCoroutine(LoadSpriteCR(imageContainer, state, request));
}

void UIUtils::LoadItemSprite(Platform::Component& owner, int id, Platform::UI::Image& imageContainer) {
    LoadSprite(owner, ItemSpriteAddress(id), imageContainer);
}

void UIUtils::LoadAbilitySprite(Platform::Component& owner, std::string_view name,
                                Platform::UI::Image& imageContainer) {
    LoadSprite(owner, AbilitySpriteAddress(name), imageContainer);
}

std::string UIUtils::ItemSpriteAddress(int id) {
    return fmt::format("Assets/Items/item_{}.png", id);
}

std::string UIUtils::AbilitySpriteAddress(std::string_view name) {
    std::string file;
    file.reserve(name.size());
    for (char c : name) {
        if (c == ' ')
            continue;
        // Effect ids are ASCII; other bytes pass unchanged, and the catalog lookup decides.
        file.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return "Assets/Effects/Sprites/Ability/" + file + ".png";
}

}  // namespace Harrowlane::Core::UI
