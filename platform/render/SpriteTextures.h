#pragma once
// One texture per sprite, made the first time the sprite is drawn and released once nothing holds the
// sprite any more (its content handle released, its image given another sprite): the cache keeps only
// a weak reference, and sweeps the expired ones once a frame.
//
// Each live sprite has a serial of its own (Identity), which a freed sprite's address never hands on to
// the sprite made there after it: what a frame compares to know that an image shows the same picture.
//
// A sprite whose pixels do not make a picture (no size, fewer bytes than its size needs, a texture the
// renderer refuses) gets no texture: its image draws as a solid rectangle, with one warning per sprite.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <SDL.h>

#include "platform/engine/Sprite.h"

namespace Platform::Render {

class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // nullptr for no sprite or one that cannot be drawn.
    SDL_Texture* Get(const SpritePtr& sprite);
    // 0 for no sprite; makes no texture.
    std::uint64_t Identity(const SpritePtr& sprite);
    void Sweep();
    // The sprites given a texture (or found to have no picture).
    std::size_t Size() const;

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        std::uint64_t serial = 0;
        bool made = false;
        SDL_Texture* texture = nullptr;
    };
    Entry& EntryFor(const SpritePtr& sprite);
    SDL_Renderer* renderer_;
    std::unordered_map<const Sprite*, Entry> entries_;
    std::uint64_t serials_ = 0;
};

}  // namespace Platform::Render
