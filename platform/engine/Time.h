#pragma once
// The clock of the current frame. Set by the frame loop at step 1; nothing else advances it.
// The lower-case getters keep the names the game's host gives them, so game code reads as written for it.
#include <chrono>

namespace Platform {

struct Time {
    static float time();  // scaled seconds since start, at the start of this frame
    static double timeAsDouble();
    static float deltaTime();  // scaled seconds since the previous frame
    static float unscaledTime();
    static float unscaledDeltaTime();
    static double realtimeSinceStartup();  // real seconds (manual clock: the sum of unscaled deltas)
    static int frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative or NaN values are ignored
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // ignored unless > 0
    static float maximumDeltaTime();               // a long frame advances game time by at most this much
    static void SetMaximumDeltaTime(float seconds);
    // The calendar time: UTC at engine start plus the unscaled time, so it follows the manual clock in
    // tests and the real one in the app. Countdowns and creation stamps read it.
    static std::chrono::system_clock::time_point UtcNow();
    // Pins UtcNow to `now` at the current frame (tests); the frames after advance it as usual.
    static void SetUtcNow(std::chrono::system_clock::time_point now);
};

}  // namespace Platform
