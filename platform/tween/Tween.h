#pragma once
// Tweens: a value moved from where it stands to an end value over a duration, along an easing curve, and
// sequences that play tweens, pauses and callbacks one after another or side by side.
//
//   auto fade = Platform::Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 1.0f);
//   fade->SetEase(Platform::Ease::Linear).SetDelay(0.5f).OnComplete([] { Log::Info("shown"); });
//   ...
//   fade->Kill();          // stops where it stands, OnComplete never runs
//   fade->Kill(true);      // jumps to the end and runs OnComplete first
//
// Timing. Every tween advances once a frame at the engine's tween step (after the routines, see
// Engine::OnTweens), by the frame's scaled delta, or by the unscaled delta after SetUpdate(true), so a
// menu keeps animating while the game is paused with a time scale of 0. A tween made during a frame
// takes its first step on the next frame: a 1 s tween made now reaches its end after 1 s of frames.
// The start value is read when the tween starts (after its delay), so a tween appended after another
// on the same value starts where the first one ends.
//
// Lifetime. The engine's tween list keeps a playing tween alive; the TweenPtr a caller holds only
// controls it. A tween ends when it completes (unless SetAutoKill(false), which keeps it for Restart,
// Rewind and PlayBackwards) or when it is killed; after that every control call does nothing and
// IsActive() is false. LinkTo(object) kills the tween silently once that object is gone, so a tween
// never writes into a destroyed component.
//
// Callbacks run on the main thread inside the tween step; a callback may kill, restart or create
// tweens (new ones first step on the next frame). Not supported: infinite loops inside a sequence
// (they play once there), and a tween in two sequences.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace Platform {

class Transform;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every second loop plays backwards
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings, chainable. Change them before the tween starts.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);  // waited once, before the first loop (negative: 0)
    // loops < 0: for ever; 0 or 1: once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetAutoKill(bool autoKill);
    Tween& OnComplete(std::function<void()> callback);
    Tween& LinkTo(const Object& object);  // may be called for several objects
    Tween& LinkTo(ObjectId object);

    // Control.
    void Play();  // resumes in the direction it last played
    void Pause();
    void PlayForward();
    void PlayBackwards();  // towards the start; stops there without completing
    // Back to the start values and playing forward; includeDelay waits the delay again.
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end, runs OnComplete, and ends the tween unless auto-kill is off.
    void Complete();
    // Ends the tween where it stands; with complete, jumps to the end and runs OnComplete first.
    void Kill(bool complete = false);

    // State.
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && playing_; }
    bool IsBackwards() const { return backwards_; }
    bool IsComplete() const { return complete_; }
    float Duration() const { return duration_; }  // one loop, without the delay
    // Seconds into the tween, over every loop (the delay not counted).
    float Elapsed() const { return static_cast<float>(position_); }
    int Loops() const { return loops_; }
    bool UsesUnscaledTime() const { return unscaled_; }
    bool InSequence() const { return inSequence_; }

    // The engine's tween step (one frame's delta). Public for the tween list; not for callers.
    void Advance(double delta);

protected:
    explicit Tween(float duration);
    Ease ease_ = Ease::OutQuad;

    // Reads the start values; runs once, when the tween first starts.
    virtual void Startup() {}
    // Shows the tween at time t of one loop (0..Duration(), before easing). from is where the previous
    // render of this loop stood (-1 at the start of a loop): sequences fire what lies in between.
    virtual void Render(double from, double t) = 0;

    friend class Sequence;
    friend struct Tweens;
    bool inSequence_ = false;
    bool started_ = false;
    float duration_ = 0.0f;

    // Moves to position (seconds over all loops) and renders; used by sequences for their children.
    void Goto(double position);
    double FullDuration() const;  // all loops; infinite loops count once in a sequence

private:
    void Enlist();
    void Finish();
    bool LinkAlive() const;
    bool Finite() const { return loops_ >= 0 || inSequence_; }
    void HoldForThisFrame();

    float delay_ = 0.0f;
    double delayElapsed_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool backwards_ = false;
    bool complete_ = false;
    bool killed_ = false;
    std::vector<ObjectId> links_;
    std::uint64_t heldFrame_ = 0;  // the frame it was made or restarted in: it first steps on the next
    double position_ = 0.0;
    std::int64_t renderedLoop_ = -1;
    double renderedT_ = -1.0;
    std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

// Tweens and callbacks on one timeline. Appending takes a tween out of the engine's list: the sequence
// drives it from then on, and its own delay, loops and callbacks play inside the sequence.
class Sequence : public Tween {
public:
    Sequence();
    Sequence& Append(const TweenPtr& tween);            // after everything so far
    Sequence& Join(const TweenPtr& tween);              // at the start of the last appended item
    Sequence& Insert(float at, const TweenPtr& tween);  // at a fixed time
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

protected:
    void Render(double from, double t) override;

private:
    struct Item {
        double start = 0.0;
        TweenPtr tween;  // or a callback
        std::function<void()> callback;
    };
    void Add(double at, const TweenPtr& tween);
    std::vector<Item> items_;
    double end_ = 0.0;
    double lastStart_ = 0.0;
};

using SequencePtr = std::shared_ptr<Sequence>;

// Makers of value tweens. The getter is read when the tween starts; the setter gets every new value.
struct Tweens {
    static TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static TweenPtr To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                       float duration);
    static TweenPtr To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                       float duration);
    // A colour (red, green, blue, alpha in 0..1), every channel.
    static TweenPtr ColorTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                            float duration);
    // Only the alpha of a colour; red, green and blue are read back each step, so they may change meanwhile.
    static TweenPtr FadeTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float alpha,
                           float duration);
    // Local position and local scale of a transform, linked to its object.
    static TweenPtr MoveTo(Transform& transform, glm::vec3 end, float duration);
    static TweenPtr ScaleTo(Transform& transform, glm::vec3 end, float duration);
    static SequencePtr NewSequence();

    // Every tween in the engine's list (a sequence counts once).
    static std::size_t ActiveCount();
    // Kills every tween in the list; returns how many.
    static std::size_t KillAll(bool complete = false);

private:
    template <class T>
    static std::shared_ptr<T> Listed(std::shared_ptr<T> tween);
};

}  // namespace Platform
