/*
 * Runs one state machine per controller layer. Once a frame a shared runner calls Advance, which
 * for each layer first looks for a transition to take, then moves the current state and, during a
 * fade, the next one, collecting the animation events they pass. The events are delivered after
 * the layers are done, in the order of their moment within the frame. Play, the cross-fades and
 * the parameter setters change the state that the next Advance reads. State and parameter indices
 * point into the controller's own lists, so they hold until another controller is set.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

// The shortest length a state is taken to have, so a zero-length clip cannot divide by zero.
constexpr float kMinLength = 1e-4f;
// A frame that passes more plays than this of one state raises no more of its events: a long stall
// should not flood the game with footsteps.
constexpr int kMaxPlaysPerAdvance = 64;

// Advances every enabled animator where animation runs on a host: after the updates and the routines
// (whose waits for the next frame resume there), before the late updates that read the pose.
struct AnimatorRunner {
    std::vector<Ref<Animator>> animators;
    Subscription frame;

    AnimatorRunner() {
        frame = Engine::Current().OnTweens().Subscribe([this] { Run(); });
    }
    void Add(Animator* a) {
        // An animator listed twice would run at double speed.
        for (const auto& r : animators)
            if (r.Get() == a)
                return;
        animators.emplace_back(a);
    }
    void Run() {
        const float dt = static_cast<float>(Engine::Current().Clock().DeltaTime());
        std::erase_if(animators, [](const Ref<Animator>& r) { return !r || !r->IsActiveAndEnabled(); });
        const std::vector<Ref<Animator>> now = animators;  // an event may enable another animator
        for (const auto& r : now) {
            Animator* a = r.Get();
            // Checked again because an event handler of an animator earlier in the loop may have
            // disabled or destroyed this one.
            if (!a || !a->IsActiveAndEnabled())
                continue;
            Guarded([&] { return "Animator on '" + a->Name() + "': advance failed"; },
                    [&] { a->Advance(dt); });
        }
    }
};

// A NaN length fails the comparison too and gets the minimum.
float Length(const AnimatorState& s) {
    return s.length > kMinLength ? s.length : kMinLength;
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and machines, which ids kept in fields rely on.
    std::uint32_t h = 2166136261u;
    // Bytes are read as unsigned, so characters above 127 hash alike whether or not the platform's
    // char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Clearing the top bit keeps ids from being negative.
    return static_cast<int>(h & 0x7fffffffu);
}

void Animator::OnEnable() {
    EngineLocal<AnimatorRunner>().Add(this);
}

// Setting a controller starts afresh: running states and fades are dropped, parameters return to
// their defaults and a stopped animator plays again.
void Animator::runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    playing_ = true;
    layers_.clear();
    params_.clear();
    paramHashes_.clear();
    if (!controller_)
        return;
    for (const auto& layer : controller_->layers) {
        LayerRun run;
        // A layer without states still gets an entry, because layers_ is indexed in step with the
        // controller's layers. A default name that matches nothing leaves the first state current.
        if (!layer.states.empty()) {
            run.current.state = 0;
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == layer.defaultState)
                    run.current.state = static_cast<int>(i);
        }
        layers_.push_back(run);
    }
    for (const auto& p : controller_->parameters) {
        // Every parameter type shares one float slot: a bool or trigger is 1 or 0, an int is
        // converted.
        Param v;
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                v.f = p.defaultFloat;
                break;
            case AnimatorControllerParameterType::Int:
                v.f = static_cast<float>(p.defaultInt);
                break;
            case AnimatorControllerParameterType::Bool:
                v.f = p.defaultBool ? 1.0f : 0.0f;
                break;
            case AnimatorControllerParameterType::Trigger:
                v.f = 0.0f;
                break;
        }
        // These two vectors stay parallel to the controller's parameters; TakeTransitions uses an
        // index found in one to look into the others.
        params_.push_back(v);
        paramHashes_.push_back(StringToHash(p.name));
    }
}

Animator::Found Animator::FindState(std::string_view name, int layer) const {
    if (!controller_)
        return {};
    const int count = static_cast<int>(controller_->layers.size());
    // A negative layer searches from layer 0 upwards and takes the first match; otherwise just the
    // given layer is searched, and one past the end falls through to the warning.
    for (int l = layer < 0 ? 0 : layer; l < count; ++l) {
        const auto& states = controller_->layers[static_cast<std::size_t>(l)].states;
        for (std::size_t s = 0; s < states.size(); ++s)
            if (states[s].name == name)
                return {l, static_cast<int>(s)};
        if (layer >= 0)
            break;
    }
    Log::Warning("Animator on '{}': no state '{}'{}", Name(), Log::OneLine(std::string(name)),
                 layer >= 0 ? " on layer " + std::to_string(layer) : std::string());
    return {};
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_)
        return;
    const Found f = FindState(state, layer);
    if (f.state < 0)
        return;
    playing_ = true;
    LayerRun& run = layers_[static_cast<std::size_t>(f.layer)];
    const bool same = run.current.state == f.state;
    // A fade in progress is dropped, even when the call below leaves the current state's time
    // alone.
    run.next = {};
    // Negative infinity means no start time was asked for: a state that is already current carries
    // on where it is, while a different one starts at 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f && same)
        return;
    run.current.state = f.state;
    run.current.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    // Marks the start time as not yet counted, so an event placed exactly there fires on the next
    // advance.
    run.current.fresh = true;
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    if (!controller_)
        return;
    const Found f = FindState(state, layer);
    if (f.state < 0)
        return;
    const auto& target =
        controller_->layers[static_cast<std::size_t>(f.layer)].states[static_cast<std::size_t>(f.state)];
    const float d = std::isfinite(normalizedTransitionDuration) ? normalizedTransitionDuration : 0.0f;
    // The duration is a share of the target state's length: 0.25 of a 2 second state fades for 0.5
    // seconds.
    StartFade(f, d * target.length, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedTimeOffset) {
    if (!controller_)
        return;
    const Found f = FindState(state, layer);
    if (f.state >= 0)
        StartFade(f, std::isfinite(seconds) ? seconds : 0.0f, normalizedTimeOffset);
}

void Animator::StartFade(const Found& target, float seconds, float offset) {
    playing_ = true;
    LayerRun& run = layers_[static_cast<std::size_t>(target.layer)];
    const bool fading = run.next.state >= 0;
    // A request for the state already being headed for changes nothing, so calling CrossFade every
    // frame does not keep restarting it.
    if (fading ? run.next.state == target.state : run.current.state == target.state)
        return;
    const Playing start{target.state, std::isfinite(offset) ? offset : 0.0f, true};
    if (fading && run.current.state == target.state) {
        // Back to where the fade came from: drop the fade.
        run.next = {};
        return;
    }
    // Written as a negated comparison so that NaN also switches at once, as zero and negative
    // durations do.
    if (!(seconds > 0.0f)) {
        run.current = start;
        run.next = {};
        return;
    }
    // During a fade this replaces the target: the current state stays as the one being left and
    // the fade time starts again from 0.
    run.next = start;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = seconds;
}

int Animator::FindParameter(int hash, std::string_view nameForLog) const {
    for (std::size_t i = 0; i < paramHashes_.size(); ++i)
        if (paramHashes_[i] == hash)
            return static_cast<int>(i);
    // Without a controller a miss is silent. Callers going by id pass no name, so the number is
    // logged instead. On -1 a setter does nothing and a getter gives 0.
    if (controller_)
        Log::Warning("Animator on '{}': no parameter '{}'", Name(),
                     nameForLog.empty() ? std::to_string(hash) : Log::OneLine(std::string(nameForLog)));
    return -1;
}

void Animator::SetParam(int hash, std::string_view name, float value) {
    const int i = FindParameter(hash, name);
    if (i >= 0)
        params_[static_cast<std::size_t>(i)].f = value;
}

float Animator::GetParam(int hash, std::string_view name) const {
    const int i = FindParameter(hash, name);
    return i >= 0 ? params_[static_cast<std::size_t>(i)].f : 0.0f;
}

// The trigger stays at 1 until a transition that names it is taken, or until ResetTrigger clears
// it.
void Animator::SetTrigger(std::string_view n) {
    SetParam(StringToHash(n), n, 1.0f);
}
void Animator::ResetTrigger(std::string_view n) {
    SetParam(StringToHash(n), n, 0.0f);
}
void Animator::SetBool(std::string_view n, bool v) {
    SetParam(StringToHash(n), n, v ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view n) const {
    return GetParam(StringToHash(n), n) != 0.0f;
}
void Animator::SetFloat(std::string_view n, float v) {
    SetParam(StringToHash(n), n, v);
}
float Animator::GetFloat(std::string_view n) const {
    return GetParam(StringToHash(n), n);
}
void Animator::SetInteger(std::string_view n, int v) {
    SetParam(StringToHash(n), n, static_cast<float>(v));
}
int Animator::GetInteger(std::string_view n) const {
    // The declared type is not checked: reading a float parameter of 2.7 this way gives 2.
    return static_cast<int>(GetParam(StringToHash(n), n));
}
void Animator::SetTrigger(int id) {
    SetParam(id, {}, 1.0f);
}
void Animator::ResetTrigger(int id) {
    SetParam(id, {}, 0.0f);
}
void Animator::SetBool(int id, bool v) {
    SetParam(id, {}, v ? 1.0f : 0.0f);
}
bool Animator::GetBool(int id) const {
    return GetParam(id, {}) != 0.0f;
}
void Animator::SetFloat(int id, float v) {
    SetParam(id, {}, v);
}
float Animator::GetFloat(int id) const {
    return GetParam(id, {});
}
void Animator::SetInteger(int id, int v) {
    SetParam(id, {}, static_cast<float>(v));
}
int Animator::GetInteger(int id) const {
    return static_cast<int>(GetParam(id, {}));
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    // Static, so the reference returned without a controller stays valid.
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters : none;
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (controller_)
        for (std::size_t i = 0; i < controller_->layers.size(); ++i)
            if (controller_->layers[i].name == layerName)
                return static_cast<int>(i);
    return -1;
}

// Unlike FindState this logs nothing on a miss, so it suits probing for a state.
bool Animator::HasState(int layer, int stateHash) const {
    if (!controller_ || layer < 0 || layer >= layerCount())
        return false;
    const auto& states = controller_->layers[static_cast<std::size_t>(layer)].states;
    return std::any_of(states.begin(), states.end(),
                       [&](const AnimatorState& s) { return StringToHash(s.name) == stateHash; });
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    if (!controller_ || layer < 0 || layer >= layerCount() || p.state < 0)
        return {};
    const auto& s =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    return {s.name, StringToHash(s.name), p.time, s.length, s.speed, s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < layerCount() ? Info(layer, layers_[static_cast<std::size_t>(layer)].current)
                                              : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    return layer >= 0 && layer < layerCount() ? Info(layer, layers_[static_cast<std::size_t>(layer)].next)
                                              : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

// Needs a controller and a valid layer. The exit time and all the conditions must hold together;
// an empty from matches whatever state is current.
bool Animator::ConditionsHold(const AnimatorTransition& t, const LayerRun& run, int layer) {
    const auto& states = controller_->layers[static_cast<std::size_t>(layer)].states;
    if (!t.from.empty() &&
        (run.current.state < 0 || states[static_cast<std::size_t>(run.current.state)].name != t.from))
        return false;
    // The time counts plays and is not wrapped, so with an exit time of 0.9 a looping state at 1.2
    // passes at once and does not wait for 1.9.
    if (t.hasExitTime && run.current.time < t.exitTime)
        return false;
    // A transition with nothing to wait for would fire every frame.
    if (!t.hasExitTime && t.conditions.empty())
        return false;
    for (const auto& c : t.conditions) {
        const int hash = StringToHash(c.parameter);
        // Searched directly, not through FindParameter, which would log a warning on every frame
        // for a missing parameter. Here the condition just fails.
        const auto it = std::find(paramHashes_.begin(), paramHashes_.end(), hash);
        if (it == paramHashes_.end())
            return false;
        const float v = params_[static_cast<std::size_t>(it - paramHashes_.begin())].f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::TakeTransitions(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // A layer in a fade takes no further transition until the fade has ended.
    if (run.next.state >= 0)
        return;
    const auto& def = controller_->layers[static_cast<std::size_t>(layer)];
    // Transitions from any state are tried before those of the current state; within each group
    // the controller's order decides, and the first usable one wins.
    for (const bool anyState : {true, false}) {
        for (const auto& t : def.transitions) {
            if (t.from.empty() != anyState || !ConditionsHold(t, run, layer))
                continue;
            int target = -1;
            for (std::size_t s = 0; s < def.states.size(); ++s)
                if (def.states[s].name == t.to)
                    target = static_cast<int>(s);
            // A transition to the current state is passed over before its triggers are touched, so
            // they stay set for another transition.
            if (target < 0 || target == run.current.state)
                continue;
            // Triggers are used up only by the transition that is taken. ConditionsHold has
            // already found each of these parameters, so the search cannot come back empty.
            for (const auto& c : t.conditions) {
                const auto it =
                    std::find(paramHashes_.begin(), paramHashes_.end(), StringToHash(c.parameter));
                const auto i = static_cast<std::size_t>(it - paramHashes_.begin());
                if (controller_->parameters[i].type == AnimatorControllerParameterType::Trigger)
                    params_[i].f = 0.0f;
            }
            StartFade({layer, target}, t.duration, 0.0f);
            return;
        }
    }
}

// Time is kept in plays, not seconds: at speed 1 a 2 second state has a rate of 0.5, so a step of
// 0.1 seconds adds 0.05. It keeps growing past 1, so 2.25 is a quarter into the third play.
void Animator::AdvancePlaying(int layer, Playing& p, float dt, std::vector<Fired>& fired) {
    if (p.state < 0)
        return;
    const auto& s =
        controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    const float rate = s.speed / Length(s);
    const float from = p.time;
    const float to = from + dt * rate;
    const bool closed = p.fresh;  // the start time itself counts once
    p.time = to;
    p.fresh = false;
    // A state that stands still or runs backwards has its time moved but raises no events.
    // Returning here also keeps the divisions by rate below valid.
    if (!(rate > 0.0f) || s.events.empty())
        return;
    for (const auto& e : s.events) {
        // The range leaves out its start and includes its end, so an event on the border between
        // two frames fires in the first of them and not again in the second.
        const auto passes = [&](float at) { return (closed ? at >= from : at > from) && at <= to; };
        if (!s.loop) {
            if (passes(e.time))
                fired.push_back({e, (e.time - from) / rate});
            continue;
        }
        // The first play whose event is not before from. With from at 0.9, to at 1.1 and an event
        // at 0.05, that is play 1, so the event falls at 1.05; at a rate of 0.5 it lies 0.3
        // seconds into the frame. The max rules out plays before the first.
        const float first = std::max(0.0f, std::ceil(from - e.time));
        for (int k = 0; k <= kMaxPlaysPerAdvance; ++k) {
            const float at = first + static_cast<float>(k) + e.time;
            if (at > to)
                break;
            // The first candidate can sit exactly on from, where it counts only for a fresh start.
            if (passes(at))
                fired.push_back({e, (at - from) / rate});
        }
    }
}

void Animator::Deliver(const std::vector<Fired>& fired) {
    for (const Fired& f : fired) {
        // Subscribers of the animator's own event hear it first, then the components of the same
        // object that handle animation events.
        Guarded(
            [&] { return "Animator on '" + Name() + "': handler of " + f.event.functionName + " failed"; },
            [&] { OnAnimationEvent.Raise(f.event); });
        // A copy: a handler may add components (removals wait for the end of the frame).
        std::vector<Component*> targets;
        for (const auto& c : GetGameObject().Components())
            targets.push_back(c.get());
        for (Component* c : targets)
            if (auto* h = dynamic_cast<IAnimationEventHandler*>(c))
                Guarded(
                    [&] {
                        return c->TypeName() + " on '" + c->Name() + "': exception in " +
                               f.event.functionName;
                    },
                    [&] { h->OnAnimationEvent(f.event); });
    }
}

// A fade in progress jumps to its target, so no layer is left halfway. Play, a started fade or a
// new controller sets the animator going again.
void Animator::StopPlayback() {
    playing_ = false;
    for (LayerRun& run : layers_) {
        if (run.next.state >= 0)
            run.current = run.next;
        run.next = {};
    }
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_ || !playing_)
        return;
    float dt = deltaSeconds * speed;
    // A step of 0 still lets transitions be taken, and a freshly started state still raises the
    // events at its start time.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    std::vector<Fired> fired;
    for (int l = 0; l < layerCount(); ++l) {
        // Taken before time moves, so a new fade already gets this frame's step.
        TakeTransitions(l);
        LayerRun& run = layers_[static_cast<std::size_t>(l)];
        AdvancePlaying(l, run.current, dt, fired);
        if (run.next.state < 0)
            continue;
        // Both sides of a fade move on and raise events.
        AdvancePlaying(l, run.next, dt, fired);
        run.fadeElapsed += dt;
        if (run.fadeElapsed >= run.fadeDuration) {
            // The target keeps the time it gained during the fade and does not start over.
            run.current = run.next;
            run.next = {};
        }
    }
    // Sorting by seconds into the frame merges the layers into one order. Events at the same
    // moment keep the order they were collected in: lower layers first, and the state being left
    // before the one being entered.
    std::stable_sort(fired.begin(), fired.end(), [](const Fired& a, const Fired& b) { return a.at < b.at; });
    // Handlers run last because they may call Play or set another controller, which would change
    // layers_ under the loop above.
    Deliver(fired);
}

}  // namespace Platform
