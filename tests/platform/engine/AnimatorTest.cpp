#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace Platform;

namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

AnimationEvent Ev(const char* name, float time) {
    AnimationEvent e;
    e.functionName = name;
    e.time = time;
    return e;
}
AnimatorState St(const char* name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    s.name = name;
    s.length = length;
    s.loop = loop;
    s.events = std::move(events);
    return s;
}
AnimatorCondition Cond(Mode mode, const char* parameter, float threshold = 0.0f) {
    AnimatorCondition c;
    c.mode = mode;
    c.parameter = parameter;
    c.threshold = threshold;
    return c;
}
// An empty from stands for any state: the fixture's attack transition is written that way and is
// taken from Walk in a test below.
AnimatorTransition Tr(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                      bool exitTime, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.hasExitTime = exitTime;
    t.duration = duration;
    return t;
}
AnimatorControllerParameter Param(const char* name, Type type) {
    AnimatorControllerParameter p;
    p.name = name;
    p.type = type;
    return p;
}

// A model's controller: Idle (2 s, blinks at its start), Walk (1 s, a footstep at a quarter and at
// three quarters), Attack (0.5 s, once, hits halfway), Wave (2 s) on the base layer; Blank and Smile on a
// face layer.
std::shared_ptr<AnimatorController> ModelController() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorControllerLayer base;
    // The default is found by name, not by position: Walk comes first in the list, but the model
    // starts in Idle.
    base.name = "Base";
    base.defaultState = "Idle";
    base.states = {St("Walk", 1, true, {Ev("FootStep", 0.25f), Ev("FootStep", 0.75f)}),
                   St("Idle", 2, true, {Ev("Blink", 0)}), St("Attack", 0.5f, false, {Ev("Hit", 0.5f)}),
                   St("Wave", 2, true)};
    // Attack has no condition and leaves by its exit time, once its play has ended. Walk has no
    // way back on speed, so lowering speed alone keeps the model walking until Stop is set.
    base.transitions = {
        Tr("", "Attack", {Cond(Mode::If, "NormalAttack")}, false, 0),
        Tr("Attack", "Idle", {}, true, 0),
        Tr("Idle", "Walk", {Cond(Mode::Greater, "speed", 0.5f)}, false, 0.1f),
        Tr("Walk", "Idle", {Cond(Mode::If, "Stop")}, false, 0),
    };
    AnimatorControllerLayer face;
    face.name = "Face";
    face.states = {St("Blank", 1, true), St("Smile", 1, true)};
    c->layers = {base, face};
    c->parameters = {Param("speed", Type::Float), Param("NormalAttack", Type::Trigger),
                     Param("sprinting", Type::Bool), Param("Stop", Type::Trigger)};
    return c;
}

// Writes the frame number and name of every animation event it gets.
struct EventLog : Component, IAnimationEventHandler {
    std::vector<std::string> lines;
    // The frame number in front lets a test check when an event fired as well as which one:
    // 3:FootStep is a footstep in frame 3.
    void OnAnimationEvent(const AnimationEvent& e) override {
        lines.push_back(std::to_string(Engine::Current().FrameNumber()) + ":" + e.functionName);
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // engine is declared ahead of the references and so exists before GameObject::Create runs.
    // Moving it below them would create the model without this engine.
    AnimatorTest()
        : go(GameObject::Create("Model")),
          animator(go.AddComponent<Animator>()),
          log(go.AddComponent<EventLog>()) {
        animator.runtimeAnimatorController(ModelController());
    }
    std::string Current(int layer = 0) const { return animator.GetCurrentAnimatorStateInfo(layer).name; }

    EngineScope engine;
    GameObject& go;
    Animator& animator;
    EventLog& log;
};

TEST_F(AnimatorTest, EventsFireEachTimeAStatePassesTheirTime) {
    struct Case {
        const char* name;
        const char* state;
        double frame;
        int frames;
        std::vector<std::string> expected;
    };
    // The frames follow from the lengths. Walk is 1 s at 0.1 s a frame: its events at 0.25 and
    // 0.75 s are passed in frames 3 and 8, then again every 10 frames. Idle is 2 s at 0.25 s a
    // frame, so it starts anew at frames 8 and 16. Attack's hit lies at half of 0.5 s, which is
    // 0.25 s, passed in frame 3.
    const std::vector<Case> cases{
        {"footsteps over two and a half loops",
         "Walk",
         0.1,
         25,
         {"3:FootStep", "8:FootStep", "13:FootStep", "18:FootStep", "23:FootStep"}},
        // The start counts on entry, and the end of a play is the start of the next, once (Idle is 2 s).
        {"an event at the start", "Idle", 0.25, 17, {"1:Blink", "8:Blink", "16:Blink"}},
        // Attack ends at frame 5; its exit takes Idle in the next frame, whose start blinks.
        {"a state played once", "Attack", 0.1, 20, {"3:Hit", "6:Blink"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An engine for each case starts the frame numbers anew; without it the second case would
        // go on counting from the first.
        EngineScope scope;
        GameObject& model = GameObject::Create("Model");
        auto& a = model.AddComponent<Animator>();
        auto& events = model.AddComponent<EventLog>();
        a.runtimeAnimatorController(ModelController());
        a.Play(c.state, 0, 0.0f);
        scope->StepFrames(c.frames, c.frame);
        EXPECT_EQ(events.lines, c.expected);
    }
}

TEST_F(AnimatorTest, ALongFrameRaisesEveryEventItPassedInOrderToSubscribersToo) {
    std::vector<std::string> heard;
    Subscription s = animator.OnAnimationEvent.Subscribe(
        [&](const AnimationEvent& e) { heard.push_back(e.functionName + "@" + std::to_string(e.time)); });
    animator.Play("Walk", 0, 0.0f);
    // The step below is 1.3 s, and the clock limits how much time one frame may take, so the limit
    // is raised above it first.
    engine->Clock().SetMaximumDeltaTime(2.0);
    engine->Step(1.3);  // a stall: more than a whole play in one frame
    // In 1.3 s a Walk of 1 s passes 0.25, 0.75 and, in its second play, 1.25, which is the event
    // at 0.25 again. All three fall in frame 1.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1:FootStep", "1:FootStep", "1:FootStep"}));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"FootStep@0.250000", "FootStep@0.750000", "FootStep@0.250000"}));
}

TEST_F(AnimatorTest, CrossFadeBlendsForAShareOfTheTargetsLength) {
    EXPECT_EQ(Current(), "Idle");
    // The fade takes 0.25 * 2 = 0.5 s, so after the first step of 0.25 s it is half done and Idle
    // still counts as the current state.
    animator.CrossFade("Wave", 0.25f);  // a quarter of 2 s
    engine->Step(0.25);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).name, "Wave");
    engine->Step(0.25);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(Current(), "Wave");
    // The target plays during the fade: 0.5 s of its 2 s is 0.25. The next step adds 0.25 / 2 =
    // 0.125, which gives the 0.375 below; a restarted fade would have set it back.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    // To the state already playing: nothing happens, its time runs on.
    animator.CrossFade("Wave", 0.25f);
    engine->Step(0.25);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, 1e-5f);
    // A state of another layer fades there and leaves the base layer alone.
    animator.CrossFade("Smile", 0.0f);
    // The fade has no length, so a single step completes it. No layer is given: the state is found
    // on layer 1 by its name.
    engine->Step(0.1);
    EXPECT_EQ(Current(1), "Smile");
    EXPECT_EQ(Current(0), "Wave");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceOrKeepsTheTimeOfTheCurrentState) {
    animator.Play("Wave", 0, 0.5f);
    // No frame has been stepped: Play takes effect inside the call.
    EXPECT_EQ(Current(), "Wave");
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    engine->Step(0.2);
    animator.Play("Wave");
    // The step added 0.2 / 2 = 0.1 to 0.5. Play without a time keeps that 0.6, while the explicit
    // 0 in the next call starts the state over.
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
    animator.Play("Wave", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    animator.CrossFade("Idle", 1.0f);
    // Play during a fade drops the fade: Walk is current and Idle is no longer being blended in.
    animator.Play("Walk");
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(Current(), "Walk");
}

TEST_F(AnimatorTest, ParametersAndTriggersDriveTheTransitions) {
    animator.SetFloat("speed", 1.0f);
    engine->Step(0.25);
    EXPECT_EQ(Current(), "Walk");
    // speed goes back to 0 first, so that after the attack Idle doesn't turn to Walk again by its
    // condition.
    animator.SetFloat("speed", 0.0f);
    animator.SetTrigger("NormalAttack");
    engine->Step(0.25);
    EXPECT_EQ(Current(), "Attack");
    EXPECT_FALSE(animator.GetBool("NormalAttack"));  // consumed by the transition
    // Attack was entered in the step before and lasts 0.5 s: this step brings it to 0.25 s, the
    // next to its end, and the one after takes the exit to Idle.
    engine->Step(0.25);
    EXPECT_EQ(Current(), "Attack");
    engine->Step(0.25);  // the play has ended: back to Idle on the next frame
    engine->Step(0.25);
    EXPECT_EQ(Current(), "Idle");
    animator.SetBool("sprinting", true);
    animator.SetInteger(Animator::StringToHash("speed"), 0);
    // The value was set by name and is read by hash, so both ways reach the same parameter.
    EXPECT_TRUE(animator.GetBool(Animator::StringToHash("sprinting")));
    EXPECT_EQ(animator.parameters().size(), 4u);
    // Walk leaves on its trigger only.
    animator.SetFloat("speed", 1.0f);
    engine->Step(0.25);
    animator.SetFloat("speed", 0.0f);
    engine->Step(0.25);
    EXPECT_EQ(Current(), "Walk");
    animator.SetTrigger("Stop");
    engine->Step(0.25);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, UnknownStatesAndParametersWarnAndChangeNothing) {
    LogCapture capture;
    animator.Play("Dance");
    animator.CrossFade("Dance", 0.25f, 0);
    animator.SetFloat("nope", 1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FALSE(animator.IsInTransition(0));
    // Each call warns once. The second names the layer because one was passed to CrossFade, while
    // the first had none to name.
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'Model': no state 'Dance'",
                                        "Animator on 'Model': no state 'Dance' on layer 0",
                                        "Animator on 'Model': no parameter 'nope'"}));
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndOneWithoutAControllerIsQuiet) {
    animator.Play("Walk", 0, 0.0f);
    animator.SetEnabled(false);
    engine->StepFrames(10, 0.1);
    EXPECT_TRUE(log.lines.empty());
    animator.SetEnabled(true);
    engine->StepFrames(3, 0.1);
    // The frame count went on to 10 while the animator stood still. Frames 11 to 13 play 0.3 s
    // from the start of Walk, so the event at 0.25 s falls in frame 13.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"13:FootStep"}));

    LogCapture capture;
    auto& bare = GameObject::Create("Bare").AddComponent<Animator>();
    bare.Play("Idle");
    bare.SetTrigger("x");
    engine->Step(0.1);
    EXPECT_TRUE(capture.Lines().empty());
    // Without a controller there is no state to report, so the info has an empty name and the
    // calls above are accepted without a warning.
    EXPECT_EQ(bare.GetCurrentAnimatorStateInfo(0).name, "");
}

TEST_F(AnimatorTest, StopPlaybackFreezesTheStateUntilAPlayStartsItAgain) {
    // A camera pan stopped halfway stays where it stopped: no time passes, no event fires, no trigger is
    // taken; the next Play runs again from where it is told.
    animator.Play("Walk", 0, 0.0f);
    engine->StepFrames(3, 0.1);
    animator.CrossFade("Wave", 0.5f);
    animator.StopPlayback();
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_EQ(Current(), "Wave");
    animator.SetTrigger("NormalAttack");
    animator.Play("Walk", 0, 0.0f);
    animator.StopPlayback();
    engine->StepFrames(10, 0.1);
    EXPECT_EQ(Current(), "Walk");
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"3:FootStep"}));  // only the one before the stop

    animator.Play("Walk", 0, 0.0f);
    EXPECT_TRUE(animator.isPlaying());
    engine->Step(0.1);
    EXPECT_EQ(Current(), "Attack");  // the trigger set while stopped is taken once it runs
}

}  // namespace
