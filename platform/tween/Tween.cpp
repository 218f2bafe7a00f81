/*
 * Moves tweens along in time and writes their values. A tween made through Tweens joins the
 * current engine's list, whose Step calls Advance; Advance uses up the delay and finds the new
 * position, Goto splits that into a loop and a time within it, and the virtual Render applies the
 * result. A tween added to a sequence leaves the list and is moved from then on by the sequence's
 * Render, through Goto. Callbacks run in the middle of these calls and may add or kill tweens, so
 * lists and callbacks are copied before use and a kill is checked for afterwards.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace Platform {
namespace {

// The engine's tweens, stepped at its tween step. Kept per engine so a test's engine starts empty.
struct TweenList {
    std::vector<TweenPtr> tweens;
    Subscription step;

    void Add(TweenPtr tween) {
        // The subscription waits for the first tween. Its lambda holds this, so the list must stay
        // at one address.
        if (!step.Active())
            step = Engine::Current().OnTweens().Subscribe([this] { Step(); });
        tweens.push_back(std::move(tween));
    }

    void Step() {
        const double scaled = Time::deltaTime();
        const double unscaled = Time::unscaledDeltaTime();
        // A callback may add or kill tweens: step the ones listed when the step began.
        const auto snapshot = tweens;
        for (const auto& t : snapshot)
            t->Advance(t->UsesUnscaledTime() ? unscaled : scaled);
        std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive() || t->InSequence(); });
    }
};

TweenList& List() {
    return EngineLocal<TweenList>();
}

// A previous time before the start. Sequence::Render fires a callback when from < start <= t, so
// one placed at 0 fires on entry because from is -1 and not 0.
constexpr double kNoRender = -1.0;

}  // namespace

Tween::Tween(float duration) : duration_(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::LinkTo(const Object& object) {
    return LinkTo(object.Id());
}

Tween& Tween::LinkTo(ObjectId object) {
    links_.push_back(object);
    return *this;
}

void Tween::Enlist() {
    HoldForThisFrame();
    List().Add(shared_from_this());
}

// Advance skips the frame noted here, so time that passed before the tween was made or resumed is
// not counted, and settings chained after creation are in place before its first step.
void Tween::HoldForThisFrame() {
    heldFrame_ = Engine::Current().FrameNumber();
}

bool Tween::LinkAlive() const {
    return std::all_of(links_.begin(), links_.end(),
                       [](ObjectId id) { return Object::Resolve(id) != nullptr; });
}

// Three loops of 0.5 s give 1.5. An endless tween inside a sequence counts as a single loop,
// because the sequence needs a finite length to place what follows.
double Tween::FullDuration() const {
    if (duration_ <= 0.0f)
        return 0.0;
    if (loops_ < 0)
        return inSequence_ ? duration_ : std::numeric_limits<double>::infinity();
    return static_cast<double>(duration_) * loops_;
}

void Tween::Play() {
    if (killed_ || complete_)
        return;
    playing_ = true;
    HoldForThisFrame();
}

void Tween::Pause() {
    playing_ = false;
}

void Tween::PlayForward() {
    if (killed_)
        return;
    backwards_ = false;
    if (complete_ || (Finite() && started_ && position_ >= FullDuration()))
        return;
    playing_ = true;
    HoldForThisFrame();
}

void Tween::PlayBackwards() {
    if (killed_)
        return;
    backwards_ = true;
    complete_ = false;
    playing_ = started_ && position_ > 0.0;
    HoldForThisFrame();
}

void Tween::Restart(bool includeDelay) {
    if (killed_)
        return;
    Rewind(includeDelay);
    playing_ = true;
}

void Tween::Rewind(bool includeDelay) {
    if (killed_)
        return;
    complete_ = false;
    backwards_ = false;
    playing_ = false;
    delayElapsed_ = includeDelay ? 0.0 : delay_;
    // A tween that has not started is left alone: Goto would read its start value too early.
    if (started_)
        Goto(0.0);
    renderedLoop_ = -1;  // the next render enters the first loop again (a sequence refires its callbacks)
    HoldForThisFrame();
}

void Tween::Complete() {
    if (killed_ || complete_ || !Finite())
        return;
    Goto(FullDuration());
    // Goto may have found a linked object gone, or run a sequence callback that killed this tween.
    if (!killed_)
        Finish();
}

void Tween::Kill(bool complete) {
    if (killed_)
        return;
    if (complete)
        Complete();
    killed_ = true;
    playing_ = false;
}

void Tween::Finish() {
    // The flags are settled before the callback runs, so a callback that calls Restart on a tween
    // without auto-kill has the last word; with auto-kill the tween is already dead and Restart
    // does nothing.
    complete_ = true;
    playing_ = false;
    if (autoKill_)
        killed_ = true;
    if (onComplete_) {
        auto callback = onComplete_;  // the callback may replace or drop it
        callback();
    }
}

void Tween::Advance(double delta) {
    if (killed_ || inSequence_)
        return;
    if (!LinkAlive()) {
        // Also while paused, so the list lets go of tweens whose objects are gone.
        killed_ = true;
        playing_ = false;
        return;
    }
    if (!playing_ || heldFrame_ == Engine::Current().FrameNumber())
        return;
    if (!std::isfinite(delta) || delta < 0.0)
        delta = 0.0;
    if (!backwards_ && delayElapsed_ < delay_) {
        delayElapsed_ += delta;
        if (delayElapsed_ < delay_)
            return;
        // What is left after the delay goes into the tween: with a delay of 0.3 and steps of 0.2,
        // the second step passes on 0.1.
        delta = delayElapsed_ - delay_;
    }
    const double full = FullDuration();
    const double target = std::clamp(position_ + (backwards_ ? -delta : delta), 0.0, full);
    Goto(target);
    if (killed_)
        return;
    // Arriving at 0 backwards only stops the tween: it is neither completed nor killed, and
    // onComplete_ does not run.
    if (!backwards_ && Finite() && position_ >= full)
        Finish();
    else if (backwards_ && position_ <= 0.0)
        playing_ = false;
}

void Tween::Goto(double position) {
    if (!LinkAlive()) {
        killed_ = true;
        playing_ = false;
        return;
    }
    // The start value is read on the first move, not at creation, so it is the one found once any
    // delay is over.
    if (!started_) {
        started_ = true;
        Startup();
    }
    const double d = duration_;
    const bool yoyo = loopType_ == LoopType::Yoyo;
    position_ = position;
    std::int64_t loop = 0;
    double inLoop = d;
    // With d = 1 and three loops, position 2.25 is loop 2 at 0.25. Position 3 would come out as
    // loop 3 at 0, so the end is handled apart and stays loop 2 at 1.
    if (d > 0.0 && !(Finite() && position >= FullDuration())) {
        const double index = std::floor(std::min(position / d, 1e15));
        loop = static_cast<std::int64_t>(index);
        inLoop = position - index * d;
    } else if (d > 0.0) {
        loop = (loops_ < 0 ? 1 : loops_) - 1;
    }
    // Odd yoyo loops run back: with d = 1, 0.25 into loop 1 is time 0.75.
    auto local = [&](std::int64_t l, double x) { return yoyo && (l % 2) == 1 ? d - x : x; };
    const double t = local(loop, inLoop);
    // A step over a loop boundary is rendered in two parts. With d = 1 and no yoyo, going from 0.9
    // to 1.2 renders 0.9 to 1 and then -1 to 0.2, so a sequence fires its callbacks on both sides
    // of the boundary.
    if (renderedLoop_ != loop) {
        if (renderedLoop_ >= 0) {
            // Close the loop it leaves at the boundary it crossed.
            const bool forward = loop > renderedLoop_;
            Render(renderedT_, local(renderedLoop_, forward ? d : 0.0));
        }
        const bool forward = renderedLoop_ < 0 || loop > renderedLoop_;
        const double entry = local(loop, forward ? 0.0 : d);
        // d + 1 mirrors kNoRender: a time past the end, from which Render sees a move backwards.
        Render(entry <= 0.0 ? kNoRender : d + 1.0, t);
    } else {
        Render(renderedT_, t);
    }
    renderedLoop_ = loop;
    renderedT_ = t;
}

// Value tweens ---------------------------------------------------------------------------------------

namespace {

template <class V>
class ValueTween : public Tween {
public:
    ValueTween(std::function<V()> get, std::function<void(V)> set, V end, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

protected:
    void Startup() override { start_ = get_ ? get_() : V{}; }
    void Render(double, double t) override {
        const float d = Duration();
        const float k = Evaluate(ease_, d > 0.0f ? static_cast<float>(t) / d : 1.0f);
        if (set_)
            set_(start_ + (end_ - start_) * k);
    }

private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V start_{};
    V end_;
};

class FadeTween : public Tween {
public:
    FadeTween(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float alpha, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(alpha) {}

protected:
    void Startup() override { start_ = get_ ? get_().a : 0.0f; }
    void Render(double, double t) override {
        if (!get_ || !set_)
            return;
        const float d = Duration();
        const float k = Evaluate(ease_, d > 0.0f ? static_cast<float>(t) / d : 1.0f);
        // Reads the colour afresh each time, so a change other code makes to red, green or blue
        // during the fade is kept.
        glm::vec4 c = get_();
        c.a = start_ + (end_ - start_) * k;
        set_(c);
    }

private:
    std::function<glm::vec4()> get_;
    std::function<void(glm::vec4)> set_;
    float start_ = 0.0f;
    float end_;
};

}  // namespace

template <class T>
std::shared_ptr<T> Tweens::Listed(std::shared_ptr<T> tween) {
    tween->Enlist();
    return tween;
}

TweenPtr Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Listed(std::make_shared<ValueTween<float>>(std::move(get), std::move(set), end, duration));
}

TweenPtr Tweens::To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                    float duration) {
    return Listed(std::make_shared<ValueTween<glm::vec2>>(std::move(get), std::move(set), end, duration));
}

TweenPtr Tweens::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                    float duration) {
    return Listed(std::make_shared<ValueTween<glm::vec3>>(std::move(get), std::move(set), end, duration));
}

TweenPtr Tweens::ColorTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                         float duration) {
    return Listed(std::make_shared<ValueTween<glm::vec4>>(std::move(get), std::move(set), end, duration));
}

TweenPtr Tweens::FadeTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float alpha,
                        float duration) {
    return Listed(std::make_shared<FadeTween>(std::move(get), std::move(set), alpha, duration));
}

TweenPtr Tweens::MoveTo(Transform& transform, glm::vec3 end, float duration) {
    // The transform lives as long as its object; the link stops the tween before it could dangle.
    Transform* t = &transform;
    auto tween =
        To([t] { return t->LocalPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); }, end, duration);
    tween->LinkTo(transform.GetGameObject());
    return tween;
}

TweenPtr Tweens::ScaleTo(Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    auto tween =
        To([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, end, duration);
    tween->LinkTo(transform.GetGameObject());
    return tween;
}

SequencePtr Tweens::NewSequence() {
    // The list takes the sequence while it is empty and has length 0; the hold on its first frame
    // leaves time to fill it before it would finish.
    return Listed(std::make_shared<Sequence>());
}

std::size_t Tweens::ActiveCount() {
    const auto& list = List().tweens;
    return static_cast<std::size_t>(std::count_if(
        list.begin(), list.end(), [](const TweenPtr& t) { return t->IsActive() && !t->InSequence(); }));
}

std::size_t Tweens::KillAll(bool complete) {
    // A copy, since completing runs callbacks that may lengthen the list; tweens they add are
    // neither killed nor counted.
    const auto snapshot = List().tweens;
    std::size_t n = 0;
    for (const auto& t : snapshot) {
        if (t->IsActive() && !t->InSequence()) {
            t->Kill(complete);
            ++n;
        }
    }
    std::erase_if(List().tweens, [](const TweenPtr& t) { return !t->IsActive() || t->InSequence(); });
    return n;
}

// Sequences ------------------------------------------------------------------------------------------

Sequence::Sequence() : Tween(0.0f) {
    // Another ease would bend the whole timeline, on top of each child's own ease.
    ease_ = Ease::Linear;
}

void Sequence::Add(double at, const TweenPtr& tween) {
    if (!tween || tween.get() == this || tween->inSequence_ || !tween->IsActive())
        return;
    // Set before FullDuration is asked, so an endless child counts as one loop and not as
    // infinity. The child's delay and loops go into the sequence's length here, so they have to be
    // set before it is added.
    tween->inSequence_ = true;
    const double span = tween->delay_ + tween->FullDuration();
    items_.push_back({at, tween, {}});
    lastStart_ = at;
    end_ = std::max(end_, at + span);
    duration_ = static_cast<float>(end_);
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    Add(end_, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    // Starts together with the tween added last; intervals and callbacks do not move lastStart_.
    Add(lastStart_, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenPtr& tween) {
    Add(std::isfinite(at) && at > 0.0f ? at : 0.0, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) {
        end_ += seconds;
        duration_ = static_cast<float>(end_);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(end_), std::move(callback));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    const double when = std::isfinite(at) && at > 0.0f ? at : 0.0;
    items_.push_back({when, nullptr, std::move(callback)});
    end_ = std::max(end_, when);
    duration_ = static_cast<float>(end_);
    return *this;
}

void Sequence::Render(double from, double t) {
    const double d = Duration();
    if (ease_ != Ease::Linear && d > 0.0) {
        // The marks -1 and d + 1 must pass unchanged. Evaluate would clamp them to 0 and d, and a
        // callback at 0 would be lost.
        auto eased = [&](double x) {
            return x < 0.0 || x > d ? x : Evaluate(ease_, static_cast<float>(x / d)) * d;
        };
        from = eased(from);
        t = eased(t);
    }
    const bool forward = t >= from;
    const double lo = std::min(from, t), hi = std::max(from, t);
    // Items may kill the sequence from a callback: stop as soon as it is gone.
    auto visit = [&](Item& item) {
        if (!item.tween) {
            // The lower bound is open and the upper closed, so a callback at 1.0 fires in the step
            // from 0.9 to 1.0 and not again from 1.0 to 1.1. Moving backwards fires none.
            if (forward && from < item.start && item.start <= t && item.callback)
                item.callback();
            return;
        }
        Tween& child = *item.tween;
        const double begin = item.start + child.delay_;
        const double full = child.FullDuration();
        if (item.start + child.delay_ + full < lo || item.start > hi)
            return;
        const double local = t - begin;
        // A child still in its delay is not touched, as Goto would read its start value too soon;
        // one that has started is put back to 0.
        if (local < 0.0 && !child.started_)
            return;
        child.Goto(std::clamp(local, 0.0, full));
        const double childEnd = begin + full;
        if (forward && from < childEnd && childEnd <= t && !child.complete_) {
            // Sets the flag directly, as Finish would also kill an auto-kill child that the
            // sequence may play back later.
            child.complete_ = true;
            if (child.onComplete_) {
                auto callback = child.onComplete_;
                callback();
            }
        } else if (!forward && t < childEnd) {
            child.complete_ = false;
        }
    };
    const auto items = items_;  // a callback may append to this sequence
    if (forward) {
        for (auto item : items) {
            if (!IsActive())
                return;
            visit(item);
        }
    } else {
        // Backwards, the items go in reverse, so where two children drive one value the one added
        // first writes last.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!IsActive())
                return;
            auto item = *it;
            visit(item);
        }
    }
}

}  // namespace Platform
