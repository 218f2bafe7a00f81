/*
 * Checks how the injector turns the choices stored in an effect's feedbacks into objects of the
 * current action. A test adds feedbacks to a fresh effect, sets their choices, injects an attacker
 * and targets, and then reads the bound references or plays the effect and looks at slots and
 * camera. The later tests cover what follows injection: camera clips that show and reset,
 * placements made at initialisation, and the total duration.
 */
#include "battle/effects/FeedbackInjector.h"

#include <functional>
#include <string>
#include <vector>

#include "tests/battle/effects/EffectsFixture.h"

namespace EffectsTest {
namespace {

using B = BattleObject;

class FeedbackInjectorTest : public EffectsFixture {
public:
    GameObject& preset = GameObject::Create("Preset");

    // Attacker slot 0, targets slots 1 and 2.
    void Inject(Effect& e) { injector.InjectDependencies(*e.player, slots[0], {slots[1], slots[2]}); }
};

// One row of the binding table. The functions build the feedback, read the reference under test
// and name the object it should hold, so a single loop can serve feedbacks of different types.
struct BindCase {
    const char* name;
    std::function<Platform::Feedback&(Platform::FeedbackList&)> add;  // the feedback with its choice
    bool preset;                                                      // the template's reference is set
    // Returned as an untyped address because the references differ in type: game objects, wiggles
    // and renderers. The expected function must start from the same pointer type for the addresses
    // to compare equal.
    std::function<const void*(Platform::Feedback&)> bound;            // what the reference holds after
    std::function<const void*(FeedbackInjectorTest&)> expected;
    const char* warning;  // a warning line expected, or nullptr
};

// An unchecked downcast: the row that uses it has to have added a feedback of type T or of a type
// derived from it.
template <class T>
T& As(Platform::Feedback& f) {
    return static_cast<T&>(f);
}

// With attacker slot 0 and targets 1 and 2, Self means holder 0, Target0 holder 1 and Target1
// holder 2. Target2 has no counterpart, so the reference stays null and a warning names the index.
// Skip also leaves null, but silently.
TEST_F(FeedbackInjectorTest, EachKindAndChoiceBindsTheObjectOfTheAction) {
    auto move = [](B choice) {
        // The choice is captured by value because the returned function runs later, in the loop,
        // when the outer call's parameter is gone.
        return [choice](Platform::FeedbackList& l) -> Platform::Feedback& {
            auto& f = l.Add<BattlePositionFeedback>();
            f.AnimatePositionTargetE = choice;
            return f;
        };
    };
    auto moved = [](Platform::Feedback& f) -> const void* {
        return As<Platform::PositionFeedback>(f).AnimatePositionTarget.Get();
    };
    // Expected objects are looked up through the fixture when the case runs, so the row itself
    // holds only the slot number.
    auto holder = [](int n) { return [n](FeedbackInjectorTest& t) -> const void* { return &t.Holder(n); }; };
    auto none = [](FeedbackInjectorTest&) -> const void* { return nullptr; };
    auto presetObject = [](FeedbackInjectorTest& t) -> const void* { return &t.preset; };
    auto flicker = [](B choice) {
        return [choice](Platform::FeedbackList& l) -> Platform::Feedback& {
            auto& f = l.Add<BattleFlickerFeedback>();
            f.BoundRendererTargetE = choice;
            return f;
        };
    };
    auto flickered = [](Platform::Feedback& f) -> const void* {
        return As<Platform::FlickerFeedback>(f).BoundRenderer.Get();
    };

    const std::vector<BindCase> cases = {
        {"move Self", move(B::Self), false, moved, holder(0), nullptr},
        {"move Target0", move(B::Target0), false, moved, holder(1), nullptr},
        {"move Target1", move(B::Target1), false, moved, holder(2), nullptr},
        {"move Background", move(B::Background), false, moved,
         [](FeedbackInjectorTest& t) -> const void* { return &t.background; }, nullptr},
        {"move Skip", move(B::Skip), false, moved, none, nullptr},
        {"move set in the template keeps it", move(B::Target0), true, moved, presetObject, nullptr},
        {"move Target2 beyond the two targets", move(B::Target2), false, moved, none, "target 2"},
        {"a platform move has no choice",
         [](Platform::FeedbackList& l) -> Platform::Feedback& { return l.Add<Platform::PositionFeedback>(); },
         false, moved, none, nullptr},
        {"move destination Target0",
         [](Platform::FeedbackList& l) -> Platform::Feedback& {
             auto& f = l.Add<BattlePositionFeedback>();
             f.DestinationPositionTransformE = B::Target0;
             return f;
         },
         false,
         [](Platform::Feedback& f) -> const void* {
             return As<Platform::PositionFeedback>(f).DestinationPositionTransform.Get();
         },
         holder(1), nullptr},
        {"rotate Target0",
         [](Platform::FeedbackList& l) -> Platform::Feedback& {
             auto& f = l.Add<BattleRotationFeedback>();
             f.AnimateRotationTargetE = B::Target0;
             return f;
         },
         false,
         [](Platform::Feedback& f) -> const void* {
             return As<Platform::RotationFeedback>(f).AnimateRotationTarget.Get();
         },
         holder(1), nullptr},
        {"scale Self",
         [](Platform::FeedbackList& l) -> Platform::Feedback& {
             auto& f = l.Add<BattleScaleFeedback>();
             f.AnimateScaleTargetE = B::Self;
             return f;
         },
         false,
         [](Platform::Feedback& f) -> const void* {
             return As<Platform::ScaleFeedback>(f).AnimateScaleTarget.Get();
         },
         holder(0), nullptr},
        {"wiggle Target1",
         [](Platform::FeedbackList& l) -> Platform::Feedback& {
             auto& f = l.Add<BattleWiggleFeedback>();
             f.TargetWiggleE = B::Target1;
             return f;
         },
         false,
         [](Platform::Feedback& f) -> const void* {
             return As<Platform::WiggleFeedback>(f).TargetWiggle.Get();
         },
         [](FeedbackInjectorTest& t) -> const void* { return t.Holder(2).GetComponent<Platform::Wiggle>(); },
         nullptr},
        {"flicker Self: the model's renderer, not the highlight's", flicker(B::Self), false, flickered,
         [](FeedbackInjectorTest& t) -> const void* { return t.ModelRenderer(0); }, nullptr},
        {"flicker Background", flicker(B::Background), false, flickered,
         [](FeedbackInjectorTest& t) -> const void* {
             return t.background.GetComponent<Platform::SpriteRenderer>();
         },
         nullptr},
        {"placement Target0",
         [](Platform::FeedbackList& l) -> Platform::Feedback& {
             auto& f = l.Add<PlacePositionFeedback>();
             f.PlacementTargetE = B::Self;
             f.DestinationPositionTransformE = B::Target0;
             return f;
         },
         false,
         [](Platform::Feedback& f) -> const void* {
             return As<PlacePositionFeedback>(f).DestinationPositionTransform.Get();
         },
         holder(1), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, otherwise the warning of the Target2 row would fail the silent
        // rows after it.
        log.Clear();
        Effect e = NewEffect();
        Platform::Feedback& f = c.add(*e.list);
        // The cast fits move feedbacks only, so a row may set preset just when its add function
        // creates one. Set before injection, the reference must survive it.
        if (c.preset)
            As<Platform::PositionFeedback>(f).AnimatePositionTarget = &preset;
        Inject(e);
        EXPECT_EQ(c.bound(f), c.expected(*this));
        if (c.warning) {
            EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, c.warning));
        } else {
            // A row without an expected warning demands a log with no warnings at all, so a
            // binding that works but complains still fails.
            EXPECT_TRUE(log.Texts(Platform::LogLevel::Warning).empty());
        }
    }
}

// Two ways a flicker can end up without the chosen model's renderer: the holder has no model, or
// the template already brought a renderer. The first logs a warning, the second an error.
TEST_F(FeedbackInjectorTest, AFlickerOnAHolderWithoutAModelKeepsTheTemplatesRendererWithAWarning) {
    slots[1]->monsterObj->Kill();  // fainted this round
    Effect e = NewEffect();
    auto& f = e.list->Add<BattleFlickerFeedback>();
    f.BoundRendererTargetE = B::Target0;
    Inject(e);
    EXPECT_EQ(f.BoundRenderer.Get(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "has no model"));
    e.list->Play();  // and playing it does nothing
    Seconds(0.5);

    // A renderer the template holds stays, named in an error line.
    auto& kept = GameObject::Create("OwnSpark").AddComponent<Platform::SpriteRenderer>();
    auto& g = e.list->Add<BattleFlickerFeedback>();
    g.BoundRenderer = &kept;
    // Self does have a model with a renderer here, so keeping the other one shows that the
    // template's reference takes precedence over the choice.
    g.BoundRendererTargetE = B::Self;
    Inject(e);
    EXPECT_EQ(g.BoundRenderer.Get(), &kept);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "already has renderer assigned OwnSpark"));
}

// Injecting twice is not a full rebind. An object reference filled the first time counts as
// already set and stays, while the stats handler and the camera follow the latest call.
TEST_F(FeedbackInjectorTest, ASecondInjectionKeepsTheFirstBindingButReplacesTheStatsHandlerAndTheCamera) {
    Effect e = NewEffect();
    auto& move = e.list->Add<BattlePositionFeedback>();
    move.AnimatePositionTargetE = B::Target0;
    auto& stats = e.list->Add<StatsUpdateFeedback>();
    stats.EventTargetTransform = B::Target0;
    stats.eventType = EventType::HPEvent;
    auto& clip = e.list->Add<CameraClipFeedback>();
    Inject(e);

    GameObject& otherCam = GameObject::Create("OtherCam");
    injector.feedbackCam = &otherCam;
    // Target0 now means slot 4, where the first injection made it slot 1. The move still points to
    // holder 1, but the stats update must reach slot 4.
    injector.InjectDependencies(*e.player, slots[3], {slots[4]});
    EXPECT_EQ(move.AnimatePositionTarget.Get(), &Holder(1));
    EXPECT_EQ(clip.feedbackCam.Get(), &otherCam);
    // The update is raised during Play itself, as no frame is stepped before the flags are read.
    e.list->Play();
    EXPECT_TRUE(slots[4]->shouldUpdateHP);
    EXPECT_FALSE(slots[1]->shouldUpdateHP);
}

// Plays one stats update for each choice and looks at all five slots, so an update that also
// reached a neighbour would fail. Skip and Background name no monster: nobody is updated and a
// warning is logged.
TEST_F(FeedbackInjectorTest, StatsUpdatesReachTheChosenSlotAndNoneForSkipOrBackground) {
    struct Case {
        B choice;
        EventType type;
        int slot;  // -1: nobody
    };
    const Case cases[] = {
        {B::Target0, EventType::HPEvent, 1},     {B::Target1, EventType::HPEvent, 2},
        {B::Self, EventType::SPEvent, 0},        {B::Skip, EventType::HPEvent, -1},
        {B::Background, EventType::HPEvent, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        // The slots are shared by the cases, so a flag left from the previous one would look like
        // a hit.
        for (auto* s : slots)
            s->shouldUpdateHP = s->shouldUpdateSP = false;
        log.Clear();
        Effect e = NewEffect();
        auto& stats = e.list->Add<StatsUpdateFeedback>();
        stats.EventTargetTransform = c.choice;
        stats.eventType = c.type;
        Inject(e);
        e.list->Play();
        for (int i = 0; i < 5; ++i) {
            const bool hit = i == c.slot;
            const bool updated = c.type == EventType::HPEvent
                                     ? slots[static_cast<std::size_t>(i)]->shouldUpdateHP
                                     : slots[static_cast<std::size_t>(i)]->shouldUpdateSP;
            EXPECT_EQ(updated, hit) << "slot " << i;
        }
        // The comparison works both ways: the warning must appear when nobody is chosen and must
        // be absent when a slot is.
        EXPECT_EQ(log.Contains(Platform::LogLevel::Warning, "Battle Monster is Null"), c.slot < 0);
    }
}

// A clip feedback without an animation must leave the camera alone, even with a look-at choice
// set: it stays hidden, without a parent and without a look-at.
TEST_F(FeedbackInjectorTest, ACameraClipWithoutAClipTakesNoTimeAndDoesNothing) {
    Effect e = NewEffect();
    auto& clip = e.list->Add<CameraClipFeedback>();
    clip.LookAtTargetE = B::Target0;
    Inject(e);
    e.player->InitEffect();
    EXPECT_DOUBLE_EQ(clip.Duration(), 0.0);
    // The clip adds 0, yet the list is not empty, so the tail of 0.2 seconds still counts.
    EXPECT_DOUBLE_EQ(e.player->GetTotalDuration(), 0.2);
    e.player->PlayEffect();
    Seconds(0.2);
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_EQ(cam.GetTransform().Parent(), nullptr);
    EXPECT_EQ(cam.GetComponent<Platform::VirtualCamera>()->LookAt(), nullptr);
}

// Follows the camera through one clip: hidden, then shown under holder 1 and looking at it, then
// back to hidden with parent and look-at cleared. Without the reset, the next effect would start
// from a camera still tied to this target.
TEST_F(FeedbackInjectorTest, ACameraClipParentsShowsAndLooksThenResets) {
    auto anim = std::make_shared<Platform::AnimationClip>();
    anim->length = 1.0f;
    anim->positionKeys = {{0.0f, {0, 3, -5}}, {1.0f, {0, 2, -3}}};
    Effect e = NewEffect();
    auto& clip = e.list->Add<CameraClipFeedback>();
    clip.animClip = anim;
    clip.ParentTargetE = B::Target0;
    clip.LookAtTargetE = B::Target0;
    Inject(e);
    e.player->InitEffect();
    // One second of clip plus the 0.2 tail.
    EXPECT_NEAR(e.player->GetTotalDuration(), 1.2, 1e-6);
    e.player->PlayEffect();
    auto* vcam = cam.GetComponent<Platform::VirtualCamera>();
    EXPECT_TRUE(cam.ActiveSelf());
    EXPECT_EQ(cam.GetTransform().Parent(), &Holder(1).GetTransform());
    EXPECT_EQ(vcam->LookAt(), &Holder(1).GetTransform());
    EXPECT_TRUE(cam.GetComponent<Platform::Animation>()->isPlaying());
    Seconds(0.5);
    EXPECT_TRUE(cam.ActiveSelf());
    // 1.1 seconds have now passed in all. That is after the clip's end at 1.0 but before the total
    // of 1.2, so the reset belongs to the clip and does not wait for the tail.
    Seconds(0.6);
    EXPECT_FALSE(cam.ActiveSelf());
    EXPECT_EQ(cam.GetTransform().Parent(), nullptr);
    EXPECT_EQ(vcam->LookAt(), nullptr);
    EXPECT_FALSE(cam.GetComponent<Platform::Animation>()->isPlaying());
}

// References are set directly here, with no injection, and nothing is played: InitEffect alone has
// to move the object. If one needed reference is missing, the object stays where it was and the
// warning carries the feedback's label.
TEST_F(FeedbackInjectorTest, PlacementsPlaceAtInitialisationOrWarn) {
    struct Case {
        const char* name;
        bool lookAt;  // the look-at kind
        bool target, destination, lookTarget;
        const char* warning;  // nullptr: placed
    };
    const Case cases[] = {
        {"placed", false, true, true, false, nullptr},
        {"no target", false, false, true, false, "The placement position target for Net is null"},
        {"no destination", false, true, false, false, "The destination position target for Net is null"},
        {"look-at placed", true, true, true, true, nullptr},
        {"look-at without a target", true, false, true, true,
         "The placement rotation target for Net is null"},
        {"look-at without a destination", true, true, false, true, "destination position target for Net"},
        {"look-at without its look-at", true, true, true, false, "look-at target for Net"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // A new object for each case, since one that an earlier case had placed would already
        // stand at the goal and hide a failure.
        GameObject& net = GameObject::Create("Net");
        GameObject& goal = GameObject::Create("Goal");
        goal.GetTransform().SetPosition({5, 0, 5});
        GameObject& look = GameObject::Create("Look");
        // From the goal at z = 5 to this point at z = 10 the direction is straight along +z, which
        // is a turn of 0 degrees about y.
        look.GetTransform().SetPosition({5, 0, 10});
        Effect e = NewEffect();
        if (c.lookAt) {
            auto& f = e.list->Add<PlacePositionLookAtFeedback>();
            f.Label = "Net";
            f.PlacementTarget = c.target ? &net : nullptr;
            f.DestinationPositionTransform = c.destination ? &goal : nullptr;
            f.DestinationLookAtTransform = c.lookTarget ? &look : nullptr;
        } else {
            auto& f = e.list->Add<PlacePositionFeedback>();
            f.Label = "Net";
            f.PlacementTarget = c.target ? &net : nullptr;
            f.DestinationPositionTransform = c.destination ? &goal : nullptr;
        }
        e.player->InitEffect();
        const bool placed = net.GetTransform().Position() == glm::vec3(5, 0, 5);
        // A look-at placement without its look-at target must not move the object either, although
        // its destination is known.
        EXPECT_EQ(placed, c.warning == nullptr);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, c.warning));
        }
        if (c.lookAt && placed) {
            EXPECT_NEAR(net.GetTransform().EulerAngles().y, 0.0f, 1e-3f);  // facing +z, towards Look
        }
    }
}

// An effect with no feedbacks lasts 0, without a tail.
TEST_F(FeedbackInjectorTest, TotalDurationAddsATailToTheLongestSpan) {
    Effect e = NewEffect();
    EXPECT_DOUBLE_EQ(e.player->GetTotalDuration(), 0.0);
    auto& f = e.list->Add<BattleScaleFeedback>();
    f.AnimateScaleDuration = 1.0f;
    f.InitialDelay = 0.5f;
    f.NumberOfRepeats = 2;
    f.DelayBetweenRepeats = 0.25f;
    // Two repeats mean three runs: 0.5 delay + 3 x 1.0 + 2 x 0.25 between them = 4.0, and the tail
    // of 0.2 makes 4.2.
    EXPECT_NEAR(e.player->GetTotalDuration(), 4.2, 1e-6);
}

}  // namespace
}  // namespace EffectsTest
