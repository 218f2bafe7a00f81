#pragma once
// The screen the game runs on: its size in pixels (the window, or a fixed size when headless) and its
// refresh rate. The lower-case getters keep the names the game's host gives them.
namespace Platform {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // frames per second
};

struct Screen {
    static int width();
    static int height();
    static Resolution currentResolution();
    // The platform layer (or a test) sets what the display reports; sizes below 1 and rates below 1 are
    // ignored.
    static void SetCurrentResolution(const Resolution& resolution);
};

}  // namespace Platform
