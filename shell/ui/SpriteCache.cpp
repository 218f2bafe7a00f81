#include "shell/ui/SpriteCache.h"

#include <utility>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Color.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {
namespace {

using SpriteHandle = Platform::ContentHandle<Platform::Sprite>;

// The number of an image's latest request, on the image's object.
class SpriteCacheRequest : public Platform::Component {
public:
    std::string TypeName() const override { return "SpriteCacheRequest"; }
    static SpriteCacheRequest& Of(Platform::GameObject& object) {
        if (auto* existing = object.GetComponent<SpriteCacheRequest>())
            return *existing;
        return object.AddComponent<SpriteCacheRequest>();
    }
    std::uint64_t latest = 0;
};

std::uint64_t NextRequest() {
    static std::uint64_t next = 0;
    return ++next;
}

// Holds its own copy of the handle (copies share one reference and are never released here): a
// released handle reads as invalid, which ends the wait, and a released load never completes.
Platform::Routine ShowSpriteCR(Platform::Ref<Platform::UI::Image> image,
                               Platform::Ref<SpriteCacheRequest> requests, std::uint64_t request,
                               SpriteHandle handle) {
    auto over = [&handle] { return !handle.IsValid() || handle.IsDone(); };
    co_await Platform::WaitUntil(over);
    auto* target = image.Get();
    auto* state = requests.Get();
    if (!target || !state || state->latest != request || !handle.IsValid())
        co_return;
    auto sprite = handle.Result();
    if (!sprite)
        co_return;
    target->sprite = std::move(sprite);
    target->color = Platform::UI::Colors::White;
}

}  // namespace

void SpriteCache::LoadSprite(Platform::Component& owner, std::string_view path,
                             Platform::UI::Image& imageContainer) {
    imageContainer.color = Platform::UI::Colors::Clear;
    auto it = table_.find(path);
    if (it == table_.end())
        it = table_.emplace(std::string(path), Platform::Content::LoadSprite(path)).first;
    else if (!it->second.IsValid())
        it->second = Platform::Content::LoadSprite(path);
    SpriteCacheRequest& requests = SpriteCacheRequest::Of(imageContainer.GetGameObject());
    requests.latest = NextRequest();
    owner.StartCoroutine(ShowSpriteCR(imageContainer, requests, requests.latest, it->second));
}

void SpriteCache::LoadElementSprite(Platform::Component& owner, std::string_view name,
                                    Platform::UI::Image& imageContainer) {
    imageContainer.color = Platform::UI::Colors::Clear;
    if (name == "None") {
        // A request that shows nothing: an earlier one still running must not show its icon now.
        SpriteCacheRequest::Of(imageContainer.GetGameObject()).latest = NextRequest();
        return;
    }
    LoadSprite(owner, std::string(ElementFolder) + std::string(name) + ".png", imageContainer);
}

void SpriteCache::LoadAbilitySprite(Platform::Component& owner, std::string_view name,
                                    Platform::UI::Image& imageContainer) {
    LoadSprite(owner, UIUtils::AbilitySpriteAddress(name), imageContainer);
}

void SpriteCache::ReleaseAll() {
    for (auto& [path, handle] : table_)
        if (handle.IsValid())
            handle.Release();
}

bool SpriteCache::Holds(std::string_view path) const {
    auto it = table_.find(path);
    return it != table_.end() && it->second.IsValid();
}

}  // namespace Harrowlane::Core::UI
