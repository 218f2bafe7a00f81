#pragma once
// Taps one button, once, for a client run without a person at it (`harrowlane --press PlayButton`): as
// soon as an object of that name is active and its Button takes input, with nothing in front of it
// (nothing else is hit at its centre: no fade, no modal panel), a touch begins at the centre of the
// button on one frame and ends there on the next. The EventSystem then hits, presses and clicks it as it
// would for a finger, so the press goes through the same checks a person's would. A tap that did not
// click (the button stopped taking input meanwhile, as a screen does that disables it on its first
// frame) counts for nothing: the press waits for the button again and taps once more.
//
// Put it on a persistent object (Create does), so it keeps looking across scene changes. It gives up
// on nothing: a button that never appears is never pressed.
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace Platform::UI {
class Button;
}

namespace Harrowlane::App {

class HeadlessPress : public Platform::Component {
public:
    explicit HeadlessPress(std::string target) : target_(std::move(target)) {}
    std::string TypeName() const override { return "HeadlessPress"; }

    // A persistent object carrying a press of the button named target.
    static HeadlessPress& Create(std::string target);

    const std::string& Target() const { return target_; }
    // The tap clicked the button.
    bool Pressed() const { return step_ == Step::Done; }

protected:
    void Update() override;

private:
    enum class Step { Waiting, Touching, Releasing, Done };

    // The named button and its centre when it can be tapped this frame.
    Platform::UI::Button* FindTarget(glm::vec2& centre) const;

    std::string target_;
    Step step_ = Step::Waiting;
    glm::vec2 point_{0.0f};
    Platform::Subscription clicked_;
    bool click_ = false;
};

}  // namespace Harrowlane::App
