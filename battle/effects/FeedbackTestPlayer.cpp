/*
 * Tries out one effect template: Start instantiates it, walks the instance's FeedbackList, has
 * Resolve pick a target for the move, rotate and scale feedbacks, then initialises and plays the
 * list. The targets are written before Initialize, so the list is set up with them in place.
 * Resolve changes nothing itself and returns null when neither the template nor this component's
 * objects supply a target.
 */
#include "battle/effects/FeedbackTestPlayer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/feedback/FeedbackList.h"

namespace Harrowlane::Core::Battle {

// A current target wins before the choice is looked at. With two entries in monsters, Target2
// yields monsters[1], while Target0 asks for index 2, past the end, and yields null.
Platform::GameObject* FeedbackTestPlayer::Resolve(BattleObject choice, Platform::GameObject* current) const {
    if (current)
        return current;
    auto monster = [this](std::size_t i) -> Platform::GameObject* {
        return i < monsters.size() ? monsters[i].Get() : nullptr;
    };
    switch (choice) {
        case BattleObject::Self:
            return monster(0);
        case BattleObject::Target0:
            return monster(2);
        case BattleObject::Target1:
            return background.Get();
        case BattleObject::Target2:
            return monster(1);
        case BattleObject::Target3:
            return monster(3);
        case BattleObject::Skip:
        case BattleObject::Background:
            break;
    }
    return nullptr;
}

void FeedbackTestPlayer::Start() {
    Platform::GameObject* instance = Platform::Templates::Instantiate(feedbackTemplate);
    if (!instance) {
        Platform::Log::Warning("FeedbackTestPlayer: no template at " +
                               Platform::Log::OneLine(feedbackTemplate));
        return;
    }
    // Kept before the list is looked up, so Instance() also returns an instance without a
    // FeedbackList, which is not played.
    instance_ = instance;
    auto* list = instance->GetComponent<Platform::FeedbackList>();
    if (!list)
        return;
    // Found by the name of each feedback's class, as the tool always has.
    for (auto& f : list->Feedbacks) {
        if (!f)
            continue;
        const std::string kind = f->TypeName();
        if (kind == "PositionFeedback") {
            auto* move = static_cast<Platform::PositionFeedback*>(f.get());
            // Only the battle subclass carries a choice. For a plain move feedback the cast gives
            // null and Skip stands in, which leaves the target as the template has it.
            auto* battle = dynamic_cast<BattlePositionFeedback*>(move);
            move->AnimatePositionTarget =
                Resolve(battle ? battle->AnimatePositionTargetE : BattleObject::Skip,
                        move->AnimatePositionTarget.Get());
        } else if (kind == "RotationFeedback") {
            auto* turn = static_cast<Platform::RotationFeedback*>(f.get());
            auto* battle = dynamic_cast<BattleRotationFeedback*>(turn);
            turn->AnimateRotationTarget =
                Resolve(battle ? battle->AnimateRotationTargetE : BattleObject::Skip,
                        turn->AnimateRotationTarget.Get());
        } else if (kind == "ScaleFeedback") {
            auto* scale = static_cast<Platform::ScaleFeedback*>(f.get());
            auto* battle = dynamic_cast<BattleScaleFeedback*>(scale);
            scale->AnimateScaleTarget = Resolve(battle ? battle->AnimateScaleTargetE : BattleObject::Skip,
                                                scale->AnimateScaleTarget.Get());
        }
    }
    list->Initialize();
    list->Play();
}

}  // namespace Harrowlane::Core::Battle
