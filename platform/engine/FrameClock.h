#pragma once
// The clock of one engine: frame count, scaled and unscaled time, the fixed-step accumulator and the
// real-time reading. Only the frame loop advances it (step 1); Time reads and sets it for the game.
#include <chrono>
#include <cstdint>

namespace Platform {

class FrameClock {
public:
    // Comparisons of accumulated frame times against waits: 3 x (1/30) must reach 0.1.
    static constexpr double kTimeEpsilon = 1e-6;
    // A frame that falls this far behind drops the rest of its fixed steps rather than spiral.
    static constexpr int kMaxFixedStepsPerFrame = 50;

    FrameClock();

    // Step 1: a frame that took deltaSeconds of unscaled time (negative, infinite or NaN count as 0).
    void Advance(double deltaSeconds);
    // Step 3: true, and the step taken from the accumulator, while another fixed step is due this frame.
    bool TakeFixedStep();

    std::uint64_t Frame() const { return frame_; }
    double Time() const { return time_; }
    double DeltaTime() const { return deltaTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Real seconds since start; with the manual clock, the sum of unscaled deltas.
    double Realtime() const { return realtime_; }

    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale);  // negative or NaN values are ignored
    double FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double seconds);  // ignored unless > 0
    double MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(double seconds);  // ignored unless > 0

    // The UTC time at engine start plus the unscaled time, so the manual clock advances it with the frames.
    std::chrono::system_clock::time_point UtcNow() const;
    // Makes UtcNow read `now` at this frame (tests pin the calendar this way); later frames go on from it.
    void SetUtcNow(std::chrono::system_clock::time_point now);

    // While on, Realtime reads the steady clock (Engine::Run); off, it sums the frames' deltas.
    void UseRealClock(bool on) { realClock_ = on; }

private:
    std::uint64_t frame_ = 0;
    double time_ = 0.0, deltaTime_ = 0.0, unscaledTime_ = 0.0, unscaledDeltaTime_ = 0.0;
    double realtime_ = 0.0;
    bool realClock_ = false;
    double realStart_ = 0.0;
    std::chrono::system_clock::time_point utcStart_;
    double timeScale_ = 1.0, fixedDeltaTime_ = 0.02, maximumDeltaTime_ = 1.0 / 3.0;
    double fixedAccumulator_ = 0.0;
    int fixedStepsThisFrame_ = 0;
};

}  // namespace Platform
