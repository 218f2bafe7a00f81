/*
 * Draws a single 96 x 48 picture on first use and shares that sprite among the buttons that ask
 * for it.
 */
#include "screens/MenuTab.h"

#include <memory>

#include "platform/ui/Image.h"

namespace Harrowlane::Core::UI {

Platform::SpritePtr MenuTabFace() {
    static const Platform::SpritePtr face = [] {
        auto sprite = std::make_shared<Platform::Sprite>();
        constexpr int kWidth = 96, kHeight = 48, kRim = 3;
        sprite->Size = {kWidth, kHeight};
        sprite->Pixels.resize(kWidth * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool rim = x < kRim || y < kRim || x >= kWidth - kRim || y >= kHeight - kRim;
                // Four bytes per pixel, row by row: x = 1, y = 1 starts at (96 + 1) * 4 = 388, and
                // the last pixel ends exactly at the buffer's 18432 bytes.
                std::uint8_t* p = &sprite->Pixels[static_cast<std::size_t>((y * kWidth + x) * 4)];
                p[0] = rim ? 255 : 46;
                p[1] = rim ? 255 : 52;
                p[2] = rim ? 255 : 70;
                p[3] = 255;
            }
        return Platform::SpritePtr(std::move(sprite));
    }();
    return face;
}

void UseMenuTabFace(Platform::UI::Button& button) {
    if (auto* image = button.GetGameObject().GetComponent<Platform::UI::Image>()) {
        image->sprite = MenuTabFace();
        // White leaves the picture's own colours unchanged until a screen tints the button.
        image->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

}  // namespace Harrowlane::Core::UI
