#pragma once
// A developer's component for trying an effect template in a scene of its own, outside any battle: when
// it starts it instantiates feedbackTemplate, fills the empty targets of the instance's move (the moved
// object only), rotate and scale feedbacks from its own objects, then initialises and plays it. Nothing
// in the game flow uses it.
//
// Its mapping is older than the injector's: Self is monsters[0], Target0 monsters[2], Target1 the
// background, Target2 monsters[1], Target3 monsters[3], Background nothing. A reference the template
// holds stays; a choice naming a missing entry fills nothing.
#include <string>
#include <vector>

#include "battle/effects/BattleFeedbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Harrowlane::Core::Battle {

class FeedbackTestPlayer : public Platform::Component {
public:
    std::string TypeName() const override { return "FeedbackTestPlayer"; }

    std::string feedbackTemplate;  // a registered template with a FeedbackList on its root
    std::vector<Platform::Ref<Platform::GameObject>> monsters;
    Platform::Ref<Platform::GameObject> background;

    Platform::GameObject* Instance() const { return instance_.Get(); }
    Platform::GameObject* Resolve(BattleObject choice, Platform::GameObject* current) const;

protected:
    void Start() override;

private:
    Platform::Ref<Platform::GameObject> instance_;
};

}  // namespace Harrowlane::Core::Battle
