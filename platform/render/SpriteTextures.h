#pragma once
// One texture per sprite, made the first time the sprite is drawn and released once nothing holds the
// sprite any more (its content handle released, its image given another sprite): the cache keeps only
// a weak reference, and sweeps the expired ones once a frame.
//
// A sprite whose pixels do not make a picture (no size, fewer bytes than its size needs, a texture the
// renderer refuses) gets no texture: its image draws as a solid rectangle, with one warning per sprite.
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
    void Sweep();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace Platform::Render
