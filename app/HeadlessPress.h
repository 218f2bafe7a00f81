#pragma once
// Taps a route of buttons, in order, for a client run without a person at it (`harrowlane --press
// PlayButton` or `--press ServerButton,CloseButton,PlayButton`): the first name as soon as an object of
// that name is active and its Button takes input, with nothing in front of it (nothing else is hit at
// its centre: no fade, no modal panel); then the next name, which waits for its own button, and so on.
// A widget without a Button of its own (a tile whose face is the button) is tapped where a person would
// tap it, once the part hit at its centre belongs to a Button inside it that takes input.
// A tap is a touch that begins at the centre of the button on one frame and ends there on the next.
// The EventSystem then hits, presses and clicks it as it would for a finger, so the press goes through
// the same checks a person's would. A tap that did not click (the button stopped taking input meanwhile,
// as a screen does that disables it on its first frame) counts for nothing: the press waits for the
// button again and taps once more. Each tap and each click is logged.
//
// Put it on a persistent object (Create does), so it keeps looking across scene changes. It gives up
// on nothing while the run lasts; at the end, ReportUnfinished names the button the route still waits
// for in one error line, so a script sees a broken route.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    explicit HeadlessPress(std::vector<std::string> route) : route_(std::move(route)) {}
    std::string TypeName() const override { return "HeadlessPress"; }

    // A persistent object carrying a press of the route's buttons, in order.
    static HeadlessPress& Create(std::vector<std::string> route);
    static HeadlessPress& Create(std::string target) {
        return Create(std::vector<std::string>{std::move(target)});
    }

    // The names of a comma-separated route ("PlayButton,MapButton"), blanks around each name dropped;
    // none, with the reason in error, when a name is empty ("A,,B", a trailing comma, nothing at all).
    static std::optional<std::vector<std::string>> ParseRoute(std::string_view text, std::string& error);

    const std::vector<std::string>& Route() const { return route_; }
    // The name the route waits for (the last one once all are pressed).
    const std::string& Target() const;
    std::size_t PressedCount() const { return next_; }
    // Every button of the route was clicked.
    bool Pressed() const { return next_ >= route_.size(); }

    // What is left of the route as one line ("NoSuchButton never became tappable (1 of 2 pressed)"), or
    // none when every button was pressed.
    std::optional<std::string> Unfinished() const;
    // At the end of the run: logs Unfinished as an error, once, and answers whether the route was done.
    bool ReportUnfinished();

protected:
    void Update() override;

private:
    enum class Step { Waiting, Touching, Releasing };

    // The named button and its centre when it can be tapped this frame.
    Platform::UI::Button* FindTarget(glm::vec2& centre) const;

    std::vector<std::string> route_;
    std::size_t next_ = 0;
    Step step_ = Step::Waiting;
    glm::vec2 point_{0.0f};
    Platform::Subscription clicked_;
    bool click_ = false;
    bool reported_ = false;
};

}  // namespace Harrowlane::App
