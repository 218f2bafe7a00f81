#pragma once
// Plays an AnimatorController on a model: per layer one current state and, while a cross-fade runs, the
// state it fades to. Nothing is drawn; what the game reads (the current state, its normalised time,
// whether a transition runs) and the animation events it relies on behave as on a real host.
//
// Each frame, after the updates and routines and before the late updates, every enabled animator on an
// active object advances by the frame's scaled time × speed: per layer, first the transitions whose
// conditions hold (any-state ones first; a trigger they use is consumed), then the states' times, raising
// the events whose normalised time the state passed this frame (a state entered this frame also raises
// those at its start time). Events go to the OnAnimationEvent subscribers and to every component of the
// animator's object that implements IAnimationEventHandler, in order of time; one that throws is logged.
//
//   animator.runtimeAnimatorController(controller);
//   animator.CrossFade("Wave", 0.25f);    // blend for a quarter of Wave's length, on the layer holding it
//   animator.SetFloat("speed", 1.0f);
//   if (animator.GetCurrentAnimatorStateInfo(0).IsName("Idle")) ...
//
// An unknown state or parameter is a warning naming it and the object; nothing changes. Without a
// controller every call is quiet and the state info is empty.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {

class Animator;

struct IAnimationEventHandler {
    virtual ~IAnimationEventHandler() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

struct AnimatorStateInfo {
    std::string name;  // "" when there is no such state
    int shortNameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

class Animator : public Component {
public:
    std::string TypeName() const override { return "Animator"; }

    // The same hash for the same name, for code that keeps parameter ids.
    static int StringToHash(std::string_view name);

    float speed = 1.0f;
    Event<const AnimationEvent&> OnAnimationEvent;

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Sets the controller: every layer starts its default state, parameters take their defaults.
    void runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    // Jumps to the state now (layer -1: the first layer holding it). normalizedTime -infinity keeps the
    // time when the state is already current, else starts it from 0. Ends a running cross-fade.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    // Blends into the state over normalizedTransitionDuration × the state's length, starting it at
    // normalizedTimeOffset. Fading to the state already playing (or already faded to) does nothing; a
    // fade during another replaces its destination.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    const std::vector<AnimatorControllerParameter>& parameters() const;

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when unknown
    bool HasState(int layer, int stateHash) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded to (empty info when none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Freezes every layer where it stands: no time passes, no transition is taken and no event is raised
    // until Play or a cross-fade starts a state again. A running cross-fade ends on its destination.
    void StopPlayback();
    bool isPlaying() const { return playing_; }

    // One advance of deltaSeconds (the frame loop calls this; public for tools that scrub).
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;
        bool fresh = true;  // entered since the last advance: events at its start time still count
    };
    struct LayerRun {
        Playing current, next;  // next.state -1: no cross-fade
        float fadeElapsed = 0.0f, fadeDuration = 0.0f;
    };
    struct Param {
        float f = 0.0f;  // floats, ints and bools (0/1) and triggers (0/1) alike
    };
    struct Found {
        int layer = -1, state = -1;
    };
    struct Fired {
        AnimationEvent event;
        float at = 0.0f;  // seconds into the advance, for ordering
    };

    Found FindState(std::string_view name, int layer) const;
    // Parameters of any type answer to any setter: a bool reads 0 or 1, a trigger is a bool that a
    // transition clears.
    int FindParameter(int hash, std::string_view nameForLog) const;
    void SetParam(int hash, std::string_view name, float value);
    float GetParam(int hash, std::string_view name) const;
    void StartFade(const Found& target, float seconds, float offset);
    bool ConditionsHold(const AnimatorTransition& t, const LayerRun& run, int layer);
    void TakeTransitions(int layer);
    void AdvancePlaying(int layer, Playing& p, float dt, std::vector<Fired>& fired);
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    void Deliver(const std::vector<Fired>& fired);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRun> layers_;
    std::vector<Param> params_;
    std::vector<int> paramHashes_;
    bool playing_ = true;
};

}  // namespace Platform
