/*
 * Binds an effect instance to the fighters of the current action. InjectDependencies records the
 * attacker and targets, then walks the feedback list and fills each feedback's references from its
 * BattleObject choices through the GetBattle lookups. A reference the template already holds wins
 * over a choice. This has to run before the effect is initialised, because placements and the
 * camera's component lookup use the bound references then.
 */
#include "battle/effects/FeedbackInjector.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/feedback/FeedbackList.h"

namespace Harrowlane::Core::Battle {

using Platform::GameObject;
using Platform::Log;

namespace {

template <class T>
T* As(Platform::Feedback* f) {
    return dynamic_cast<T*>(f);
}

// The choice of a platform feedback that has none is Skip.
template <class Battle, class Member>
BattleObject Choice(Platform::Feedback* f, Member Battle::*member) {
    // Member pointers let one helper read the choice field of different battle feedback types.
    auto* b = dynamic_cast<Battle*>(f);
    return b ? b->*member : BattleObject::Skip;
}

// Relies on the target values being consecutive: Target0 is 2 and gives 0, Target3 is 5 and gives
// 3. Callers check the range first.
int TargetIndex(BattleObject choice) {
    return static_cast<int>(choice) - static_cast<int>(BattleObject::Target0);
}

}  // namespace

void FeedbackInjector::InjectDependencies(EffectPlayer& effectPlayer, MonsterSlot* attacker,
                                          const std::vector<MonsterSlot*>& targets) {
    // The recorded fighters are replaced even when the player turns out to have no list, so
    // lookups do not see those of the previous action.
    self = attacker;
    targetMonsters.clear();
    // A null target still takes its place, so Target1 keeps meaning the second entry.
    for (MonsterSlot* t : targets)
        targetMonsters.emplace_back(t);
    Platform::FeedbackList* list = effectPlayer.Feedbacks();
    if (!list)
        return;
    for (auto& feedback : list->Feedbacks)
        InjectObjectReferences(feedback.get());
}

void FeedbackInjector::InjectObjectReferences(Platform::Feedback* f) {
    if (!f)
        return;
    // Tests are against the platform types, so a plain platform feedback is matched as well; its
    // choices read as Skip and its references stay as they are.
    if (auto* move = As<Platform::PositionFeedback>(f)) {
        move->AnimatePositionTarget = GetBattleObject(
            Choice(f, &BattlePositionFeedback::AnimatePositionTargetE), move->AnimatePositionTarget.Get());
        move->InitialPositionTransform =
            GetBattleTransform(Choice(f, &BattlePositionFeedback::InitialPositionTransformE),
                               move->InitialPositionTransform.Get());
        move->DestinationPositionTransform =
            GetBattleTransform(Choice(f, &BattlePositionFeedback::DestinationPositionTransformE),
                               move->DestinationPositionTransform.Get());
    } else if (auto* turn = As<Platform::RotationFeedback>(f)) {
        turn->AnimateRotationTarget = GetBattleTransform(
            Choice(f, &BattleRotationFeedback::AnimateRotationTargetE), turn->AnimateRotationTarget.Get());
    } else if (auto* scale = As<Platform::ScaleFeedback>(f)) {
        scale->AnimateScaleTarget = GetBattleTransform(Choice(f, &BattleScaleFeedback::AnimateScaleTargetE),
                                                       scale->AnimateScaleTarget.Get());
    } else if (auto* stats = As<StatsUpdateFeedback>(f)) {
        // Unlike the object references, this binding is replaced in every case. Skip and
        // Background yield no slot, so PlayEvents is cleared and playing the feedback does
        // nothing.
        MonsterSlot* slot = GetBattleMonster(stats->EventTargetTransform);
        if (slot) {
            // The callback runs later, when the slot may be gone, so it holds a Ref and checks it
            // instead of keeping a raw pointer.
            Platform::Ref<MonsterSlot> bound(slot);
            stats->PlayEvents = [bound](EventType type) {
                if (MonsterSlot* s = bound.Get())
                    s->PlayStatsFeedback(type);
            };
        } else {
            stats->PlayEvents = nullptr;
        }
    } else if (auto* place = As<PlacePositionFeedback>(f)) {
        place->PlacementTarget = GetBattleObject(place->PlacementTargetE, place->PlacementTarget.Get());
        place->DestinationPositionTransform = GetBattleTransform(place->DestinationPositionTransformE,
                                                                 place->DestinationPositionTransform.Get());
    } else if (auto* look = As<PlacePositionLookAtFeedback>(f)) {
        // This type does not derive from PlacePositionFeedback, so the branch above does not catch
        // it.
        look->PlacementTarget = GetBattleObject(look->PlacementTargetE, look->PlacementTarget.Get());
        look->DestinationPositionTransform =
            GetBattleTransform(look->DestinationPositionTransformE, look->DestinationPositionTransform.Get());
        look->DestinationLookAtTransform =
            GetBattleTransform(look->DestinationLookAtTransformE, look->DestinationLookAtTransform.Get());
    } else if (auto* wiggle = As<Platform::WiggleFeedback>(f)) {
        wiggle->TargetWiggle =
            GetBattleWiggle(Choice(f, &BattleWiggleFeedback::TargetWiggleE), wiggle->TargetWiggle.Get());
    } else if (auto* flicker = As<Platform::FlickerFeedback>(f)) {
        flicker->BoundRenderer = GetBattleRenderer(Choice(f, &BattleFlickerFeedback::BoundRendererTargetE),
                                                   flicker->BoundRenderer.Get());
    } else if (auto* clip = As<CameraClipFeedback>(f)) {
        // The camera has no choice field and is overwritten with the scene's own, from which
        // CustomInitialization then takes the player and the virtual camera.
        clip->feedbackCam = feedbackCam;
        clip->ParentTarget = GetBattleTransform(clip->ParentTargetE, clip->ParentTarget.Get());
        clip->LookAtTarget = GetBattleTransform(clip->LookAtTargetE, clip->LookAtTarget.Get());
    }
}

// Turns an attacker or target choice into the object that holds the slot's model. A missing
// fighter or holder gives a warning and null.
Platform::GameObject* FeedbackInjector::Holder(BattleObject choice) const {
    MonsterSlot* slot = nullptr;
    if (choice == BattleObject::Self) {
        slot = self.Get();
        if (!slot)
            Log::Warning("Effect asks for the attacker, but none was given");
    } else if (choice >= BattleObject::Target0 && choice <= BattleObject::Target3) {
        const int index = TargetIndex(choice);
        // With two targets given, Target2 has index 2, which fails this test and ends in the
        // warning below.
        if (index < static_cast<int>(targetMonsters.size()))
            slot = targetMonsters[static_cast<std::size_t>(index)].Get();
        if (!slot)
            Log::Warning("Effect asks for target {}, but only {} were given", index, targetMonsters.size());
    } else {
        // Skip and Background belong to no slot, so they return null without a warning.
        return nullptr;
    }
    if (!slot)
        return nullptr;
    MonsterObject* holder = slot->monsterObj.Get();
    if (!holder)
        Log::Warning("Slot {} has no model holder for the effect", slot->Slot);
    return holder ? &holder->GetGameObject() : nullptr;
}

Platform::GameObject* FeedbackInjector::GetBattleObject(BattleObject choice, GameObject* current) const {
    // The template's own reference comes first; this is what keeps the spark and the net attached
    // to their feedbacks.
    if (current || choice == BattleObject::Skip)
        return current;
    if (choice == BattleObject::Background)
        return background.Get();
    GameObject* holder = Holder(choice);
    return holder ? holder : current;
}

Platform::Wiggle* FeedbackInjector::GetBattleWiggle(BattleObject choice, Platform::Wiggle* current) const {
    if (current || choice == BattleObject::Skip)
        return current;
    GameObject* on = choice == BattleObject::Background ? background.Get() : Holder(choice);
    // Null also results when the object carries no wiggle, which is why AddEffectsTo puts one on
    // the background and on the holders.
    return on ? on->GetComponent<Platform::Wiggle>() : current;
}

Platform::SpriteRenderer* FeedbackInjector::GetBattleRenderer(BattleObject choice,
                                                              Platform::SpriteRenderer* current) const {
    // An assigned renderer is kept, as in the other lookups, but also logged as an error. The test
    // comes before the one for Skip, so it applies whatever the choice.
    if (current) {
        Log::Error("already has renderer assigned " + current->Name());
        return current;
    }
    if (choice == BattleObject::Skip)
        return current;
    if (choice == BattleObject::Background) {
        GameObject* bg = background.Get();
        return bg ? bg->GetComponent<Platform::SpriteRenderer>() : current;
    }
    GameObject* holder = Holder(choice);
    if (!holder)
        return current;
    // The model instantiated under the holder (the holder keeps other children, its highlight among them).
    GameObject* model = nullptr;
    // The MonsterObject is asked for its model because the holder's first child could be something
    // else, such as the highlight.
    if (auto* object = holder->GetComponent<MonsterObject>())
        model = object->Model();
    if (!model && holder->GetTransform().ChildCount() > 0 && !holder->GetComponent<MonsterObject>())
        model = &holder->GetTransform().GetChild(0)->GetGameObject();
    if (!model) {
        Log::Warning("'" + holder->Name() + "' has no model to flicker; the effect keeps its own renderer");
        return current;
    }
    // A renderer on the model itself is preferred; its children are searched only when it has
    // none.
    auto* renderer = model->GetComponent<Platform::SpriteRenderer>();
    if (!renderer)
        renderer = model->GetComponentInChildren<Platform::SpriteRenderer>();
    return renderer ? renderer : current;
}

// Returns the slot itself, not its model holder, because stats events are raised on the slot. An
// absent attacker gives null without a warning here, whereas an absent target is logged.
MonsterSlot* FeedbackInjector::GetBattleMonster(BattleObject choice) const {
    if (choice == BattleObject::Self)
        return self.Get();
    if (choice >= BattleObject::Target0 && choice <= BattleObject::Target3) {
        const int index = TargetIndex(choice);
        if (index < static_cast<int>(targetMonsters.size()))
            if (MonsterSlot* slot = targetMonsters[static_cast<std::size_t>(index)].Get())
                return slot;
        Log::Warning("Effect asks for target {}, but only {} were given", index, targetMonsters.size());
        return nullptr;
    }
    // Reached for Skip and Background, neither of which names a slot.
    Log::Warning("Battle Monster is Null");
    return nullptr;
}

}  // namespace Harrowlane::Core::Battle
