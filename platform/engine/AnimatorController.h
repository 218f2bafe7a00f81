#pragma once
// What an animator plays: layers of named states, the parameters the game sets, and the transitions
// between states that those parameters (and the states' own time) start. A template builder makes one and
// hands it to its models' animators; the animators share it and keep their own playback.
//
// Times: a state's normalised time counts its plays (0.5 halfway through the first, 1.5 halfway through
// the second); events sit at a normalised time within one play (0..1), so a looping state raises them on
// every play.
#include <limits>
#include <string>
#include <vector>

namespace Platform {

struct AnimationEvent {
    std::string functionName;  // "FootStep"
    float time = 0.0f;         // normalised, within one play
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of one play at speed 1 (0 or less counts as one frame's worth)
    float speed = 1.0f;
    bool loop = true;
    std::vector<AnimationEvent> events;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // "" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of `from` from which it may start
    float duration = 0.0f;  // seconds of blending; 0 switches at once
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::string defaultState;  // "" for the first state
    std::vector<AnimatorTransition> transitions;
};

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorController {
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimatorControllerParameter> parameters;
};

}  // namespace Platform
