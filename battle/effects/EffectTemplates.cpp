/*
 * Builds effect templates in code and registers them under the addresses EffectCache loads from.
 * Register wraps a build function so that it receives a root already fitted with a feedback list
 * and an EffectPlayer. The build functions then add child objects and feedbacks, setting direct
 * references to their own children and leaving the fighters as BattleObject choices for the
 * injector to resolve.
 */
#include "battle/effects/EffectTemplates.h"

#include <memory>

#include "battle/effects/BattleFeedbacks.h"
#include "battle/effects/EffectCache.h"
#include "battle/effects/EffectPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Templates.h"
#include "platform/feedback/FeedbackList.h"

namespace Harrowlane::Core::Battle {
namespace {

using Platform::FeedbackList;
using Platform::GameObject;

// Makes a 4 by 4 sprite of one colour, so that templates need no image asset. Colour components
// must lie between 0 and 1, as they are scaled to bytes.
std::shared_ptr<Platform::Sprite> Dot(glm::vec4 color) {
    auto sprite = std::make_shared<Platform::Sprite>();
    sprite->Size = {4, 4};
    // The conversion truncates: 0.5 becomes 127.5 and is stored as 127.
    const auto c = glm::u8vec4(color * 255.0f);
    // Sixteen pixels of four bytes each, 64 bytes in all, to match the 4 by 4 size.
    for (int i = 0; i < 16; ++i)
        sprite->Pixels.insert(sprite->Pixels.end(), {c.r, c.g, c.b, c.a});
    return sprite;
}

FeedbackList& Root(GameObject& root, const std::string& name) {
    root.SetName(name);
    auto& list = root.AddComponent<FeedbackList>();
    // Setting the reference here spares the player its lookup on first use.
    root.AddComponent<EffectPlayer>().feedbacksObj = &list;
    return list;
}

template <class T>
T& Add(FeedbackList& list, const char* label, float delay = 0.0f) {
    T& f = list.Add<T>();
    f.Label = label;
    f.InitialDelay = delay;
    return f;
}

// Only the choice is stored; the event has no receiver until the injector sets PlayEvents.
void Stats(FeedbackList& list, const char* label, BattleObject who, EventType type, float delay) {
    auto& s = Add<StatsUpdateFeedback>(list, label, delay);
    s.EventTargetTransform = who;
    s.eventType = type;
}

void Flicker(FeedbackList& list, BattleObject who, glm::vec4 color, float delay, float duration) {
    auto& f = Add<BattleFlickerFeedback>(list, "Flicker", delay);
    f.BoundRendererTargetE = who;
    f.FlickerColor = color;
    f.FlickerDuration = duration;
}

void Shake(FeedbackList& list, BattleObject who, float delay, float duration) {
    auto& w = Add<BattleWiggleFeedback>(list, "Shake", delay);
    w.TargetWiggleE = who;
    w.WiggleDuration = duration;
}

// The attack: a spark from the attacker to the first target, landing at 0.4 s.
void Strike(GameObject& root, FeedbackList& list) {
    auto& spark = GameObject::Create("Spark", root.GetTransform());
    spark.AddComponent<Platform::SpriteRenderer>().sprite = Dot({1.0f, 0.9f, 0.5f, 1.0f});
    Stats(list, "Attack", BattleObject::Self, EventType::AttackEvent, 0.0f);
    // The spark is set directly and its own choice stays Skip, so the injector leaves it alone.
    // The two end points are empty and are filled from the attacker and the first target.
    auto& fly = Add<BattlePositionFeedback>(list, "Spark flight");
    fly.AnimatePositionTarget = &spark;
    fly.InitialPositionTransformE = BattleObject::Self;
    fly.DestinationPositionTransformE = BattleObject::Target0;
    fly.AnimatePositionDuration = 0.4f;
    // The hit feedbacks share a 0.4 s delay equal to the flight time. Change one and the others
    // must follow, or the target reacts before or after the spark arrives. Flicker and shake end
    // at 0.4 + 0.3 = 0.7 s.
    Flicker(list, BattleObject::Target0, {1.0f, 0.3f, 0.3f, 1.0f}, 0.4f, 0.3f);
    Shake(list, BattleObject::Target0, 0.4f, 0.3f);
    Stats(list, "Damage", BattleObject::Target0, EventType::HPEvent, 0.4f);
}

// The feedback camera circles in on the first target for the strike.
void CameraFlight(FeedbackList& list) {
    auto clip = std::make_shared<Platform::AnimationClip>();
    clip->name = "StrikeFlyBy";
    // Duration() returns this length, so it matches the time of the last key. At 1.0 s the clip
    // outlasts the strike's 0.7 s and sets the length of a CameraStrike.
    clip->length = 1.0f;
    // The keys cross from x = -3 to x = 2 while their distance from the origin falls from about
    // 6.6 to 4.5, which brings the camera inward as it passes.
    clip->positionKeys = {{0.0f, {-3.0f, 3.0f, -5.0f}}, {1.0f, {2.0f, 2.0f, -3.5f}}};
    auto& cam = Add<CameraClipFeedback>(list, "Camera flight");
    cam.animClip = clip;
    cam.ParentTargetE = BattleObject::Target0;
    cam.LookAtTargetE = BattleObject::Target0;
}

void Register(std::string_view id, void (*build)(GameObject&, FeedbackList&)) {
    // The lambda outlives this call, so it captures an owned copy of the id; the view's characters
    // may be gone when it runs.
    const std::string name(id);
    Platform::Templates::Register(EffectCache::Address(id),
                                  [name, build](GameObject& root) { build(root, Root(root, name)); });
}

void SwapOut(GameObject&, FeedbackList& list) {
    Flicker(list, BattleObject::Self, {1, 1, 1, 0.2f}, 0.0f, 0.4f);
}
void SwapIn(GameObject&, FeedbackList& list) {
    Flicker(list, BattleObject::Self, {1, 1, 1, 0.2f}, 0.0f, 0.3f);
    Shake(list, BattleObject::Self, 0.0f, 0.2f);
}
void Resting(GameObject&, FeedbackList& list) {
    Flicker(list, BattleObject::Self, {0.4f, 1.0f, 0.5f, 1.0f}, 0.0f, 0.5f);
    // Raised 0.2 s in, while the 0.5 s flicker is still running.
    Stats(list, "Rest", BattleObject::Self, EventType::SPEvent, 0.2f);
}
// A net dropped on the monster and pulled tight.
void Catch(GameObject& root, FeedbackList& list) {
    auto& net = GameObject::Create("Net", root.GetTransform());
    net.AddComponent<Platform::SpriteRenderer>().sprite = Dot({0.8f, 0.8f, 0.9f, 0.8f});
    // Placement happens at initialisation, so the net is already on the monster when play begins
    // and the pull needs no movement of its own.
    auto& place = Add<PlacePositionFeedback>(list, "Net placement");
    place.PlacementTarget = &net;
    place.DestinationPositionTransformE = BattleObject::Self;
    // Pull and shake both run from 0.1 s to 0.5 s, so the monster shakes just while the net
    // tightens.
    auto& pull = Add<BattleScaleFeedback>(list, "Net pull", 0.1f);
    pull.AnimateScaleTarget = &net;
    pull.DestinationScale = {0.4f, 0.4f, 0.4f};
    pull.AnimateScaleDuration = 0.4f;
    Shake(list, BattleObject::Self, 0.1f, 0.4f);
}
void Burning(GameObject&, FeedbackList& list) {
    // Added directly because the Flicker helper returns nothing and so offers no way to set the
    // repeats.
    auto& f = Add<BattleFlickerFeedback>(list, "Burn", 0.0f);
    f.BoundRendererTargetE = BattleObject::Self;
    f.FlickerColor = {1.0f, 0.5f, 0.1f, 1.0f};
    f.FlickerDuration = 0.2f;
    f.NumberOfRepeats = 2;
    f.DelayBetweenRepeats = 0.1f;
    Shake(list, BattleObject::Self, 0.0f, 0.6f);
}

}  // namespace

const std::vector<std::string>& EffectTemplates::BattleEffectIds() {
    // Keep in step with RegisterBattleEffects. Ids are matched exactly, including case, so
    // "Burning" keeps its capital.
    static const std::vector<std::string> ids{"swapout", "swapin", "resting", "catch", "Burning"};
    return ids;
}

void EffectTemplates::RegisterBattleEffects() {
    Register("swapout", SwapOut);
    Register("swapin", SwapIn);
    Register("resting", Resting);
    Register("catch", Catch);
    Register("Burning", Burning);
}

void EffectTemplates::RegisterAbilityEffect(std::string_view effectId, Kind kind) {
    switch (kind) {
        case Kind::Strike:
            Register(effectId, Strike);
            return;
        case Kind::CameraStrike:
            // Captures nothing, which lets it convert to the plain function pointer that Register
            // takes.
            Register(effectId, [](GameObject& root, FeedbackList& list) {
                Strike(root, list);
                CameraFlight(list);
            });
            return;
        case Kind::Plain:
            // The build adds nothing, but Register still gives the root its list and player, so
            // the template loads and plays like the others with a duration of 0.
            Register(effectId, [](GameObject&, FeedbackList&) {});
            return;
    }
}

void EffectTemplates::RegisterAbilityEffects(const std::vector<std::string>& effectIds) {
    for (const auto& id : effectIds)
        RegisterAbilityEffect(id);
}

}  // namespace Harrowlane::Core::Battle
