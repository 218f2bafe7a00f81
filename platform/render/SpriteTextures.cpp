/*
 * Turns the RGBA bytes of sprites into SDL textures and caches them by the sprite's address. Get
 * and Identity both go through EntryFor, so whichever is asked first, they share one entry and one
 * serial; only Get goes on to MakeTexture. Entries hold raw texture pointers, so whatever drops an
 * entry destroys its texture first.
 */
#include "platform/render/SpriteTextures.h"

#include <cstddef>
#include <vector>

#include "platform/engine/Log.h"

namespace Platform::Render {
namespace {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Sprite& s) {
    // Four bytes a pixel, widened before multiplying so that int cannot overflow: 64x32 needs 8192
    // bytes.
    const std::size_t need = static_cast<std::size_t>(s.Size.x) * static_cast<std::size_t>(s.Size.y) * 4;
    const std::string name = s.Address.empty() ? std::string("(made in code)") : Log::OneLine(s.Address);
    if (s.Empty() || s.Pixels.size() < need) {
        Log::Warning("sprite {} has no picture ({}x{}, {} bytes): drawn as a solid rectangle", name, s.Size.x,
                     s.Size.y, s.Pixels.size());
        return nullptr;
    }
    // In the format of the text and of the off-screen picture, so drawing takes SDL's fast blits.
    std::vector<std::uint8_t> argb(need);
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.Size.x, s.Size.y);
    // The checks stop at the first failure, so a null texture is never updated; one that was
    // created but not filled is destroyed below.
    if (!t ||
        SDL_ConvertPixels(s.Size.x, s.Size.y, SDL_PIXELFORMAT_RGBA32, s.Pixels.data(), s.Size.x * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), s.Size.x * 4) != 0 ||
        SDL_UpdateTexture(t, nullptr, argb.data(), s.Size.x * 4) != 0) {
        Log::Warning("sprite {} cannot become a texture ({}): drawn as a solid rectangle", name,
                     Log::OneLine(SDL_GetError()));
        if (t)
            SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

// Must run while the SDL renderer still exists, since destroying that frees its textures too.
SpriteTextures::~SpriteTextures() {
    for (auto& [key, e] : entries_)
        if (e.texture)
            SDL_DestroyTexture(e.texture);
}

SpriteTextures::Entry& SpriteTextures::EntryFor(const SpritePtr& sprite) {
    auto it = entries_.find(sprite.get());
    // A freed sprite's address may come back for a new one: the weak reference tells them apart.
    if (it != entries_.end() && !it->second.sprite.owner_before(sprite) &&
        !sprite.owner_before(it->second.sprite) && !it->second.sprite.expired())
        return it->second;
    if (it != entries_.end()) {
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
    // Serials start at 1, which leaves 0 to mean no sprite.
    return entries_.emplace(sprite.get(), Entry{sprite, ++serials_}).first->second;
}

SDL_Texture* SpriteTextures::Get(const SpritePtr& sprite) {
    if (!sprite)
        return nullptr;
    Entry& e = EntryFor(sprite);
    // Set even when no texture came out, so a bad sprite is not converted, or warned about, again
    // every frame.
    if (!e.made) {
        e.texture = MakeTexture(renderer_, *sprite);
        e.made = true;
    }
    return e.texture;
}

std::uint64_t SpriteTextures::Identity(const SpritePtr& sprite) {
    return sprite ? EntryFor(sprite).serial : 0;
}

std::size_t SpriteTextures::Size() const {
    std::size_t made = 0;
    // An entry known only through Identity adds 0.
    for (const auto& [key, e] : entries_)
        made += e.made;
    return made;
}

void SpriteTextures::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired()) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Platform::Render
