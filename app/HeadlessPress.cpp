/*
 * Works through a list of button names as a state machine that Update moves on by at most one step
 * a call. Waiting looks for the current button and starts a touch, Touching ends it, and Releasing
 * reads whether a click came, then advances next_ or leaves it for another try. Touches go out
 * through the input feed and the click comes back through a subscription to onClick, so no button
 * pointer is kept between frames. next_ is both the number of buttons clicked and the index of the
 * one waited for.
 */
#include "app/HeadlessPress.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Harrowlane::App {

namespace {

// The result is a view into the argument and lives no longer than the caller's text.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

HeadlessPress& HeadlessPress::Create(std::vector<std::string> route) {
    Platform::GameObject& object = Platform::GameObject::Create("HeadlessPress");
    Platform::DontDestroyOnLoad(object);
    return object.AddComponent<HeadlessPress>(std::move(route));
}

std::optional<std::vector<std::string>> HeadlessPress::ParseRoute(std::string_view text, std::string& error) {
    std::vector<std::string> route;
    std::size_t start = 0;
    while (true) {
        // For "A, B" the first round takes "A" and sets start to 2; the second finds no comma and
        // takes the rest, " B". For "A," start equals the length, where substr still gives an
        // empty view, so name 2 is reported as empty.
        const std::size_t comma = text.find(',', start);
        const std::string_view name = Trimmed(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (name.empty()) {
            error = fmt::format("name {} of the route \"{}\" is empty", route.size() + 1,
                                Platform::Log::OneLine(std::string(text)));
            return std::nullopt;
        }
        route.emplace_back(name);
        if (comma == std::string_view::npos)
            return route;
        start = comma + 1;
    }
}

const std::string& HeadlessPress::Target() const {
    static const std::string none;
    // The index is held to the last name: with two names and next_ at 2 it gives route_[1]. An
    // empty route has no last name, hence the static string, which also keeps the returned
    // reference valid.
    return route_.empty() ? none : route_[std::min(next_, route_.size() - 1)];
}

std::optional<std::string> HeadlessPress::Unfinished() const {
    if (Pressed())
        return std::nullopt;
    // The bracket opened here is closed by the return. For A,B,C with next_ at 1 the line reads "B
    // never became tappable (1 of 3 pressed; not tried: C)".
    std::string line = fmt::format("{} never became tappable ({} of {} pressed",
                                   Platform::Log::OneLine(Target()), next_, route_.size());
    if (next_ + 1 < route_.size()) {
        std::string rest;
        for (std::size_t i = next_ + 1; i < route_.size(); ++i)
            rest += (rest.empty() ? "" : ", ") + Platform::Log::OneLine(route_[i]);
        line += "; not tried: " + rest;
    }
    return line + ")";
}

bool HeadlessPress::ReportUnfinished() {
    const std::optional<std::string> left = Unfinished();
    // The flag silences only a repeated log line; the answer is worked out anew on each call.
    if (left && !reported_) {
        reported_ = true;
        Platform::Log::Error("press route unfinished: {}", *left);
    }
    return !left;
}

Platform::UI::Button* HeadlessPress::FindTarget(glm::vec2& centre) const {
    const Platform::UI::EventSystem* events = Platform::UI::EventSystem::current();
    if (!events)
        return nullptr;
    const std::string& target = Target();
    // Several objects may share the name, so one that fails a test is skipped and the search goes
    // on.
    for (Platform::GameObject* object : Platform::GameObject::All()) {
        if (object->Name() != target || !object->ActiveInHierarchy())
            continue;
        const auto* rect = object->GetComponent<Platform::UI::RectTransform>();
        if (!rect)
            continue;
        const glm::vec2 point = Platform::UI::Center(rect->ScreenRect());
        // The topmost target there must be the widget or a part of it (its label, its image, its face).
        Platform::GameObject* hit = events->Raycast(point).gameObject.Get();
        if (!hit || !hit->GetTransform().IsChildOf(object->GetTransform()))
            continue;
        // Its own button, or else the button of the part that takes the tap (a tile whose face is the
        // button): the nearest one from the part hit up to the widget.
        auto* button = object->GetComponent<Platform::UI::Button>();
        // The climb is skipped when the widget has its own button. If a label is hit inside a face
        // inside the tile, it looks at label, face and tile in turn. It stops after the widget
        // itself, so a button further up, which belongs to something else, is not taken.
        for (Platform::Transform* t = &hit->GetTransform(); !button && t; t = t->Parent()) {
            button = t->GetGameObject().GetComponent<Platform::UI::Button>();
            if (&t->GetGameObject() == object)
                break;
        }
        if (!button || !button->IsInteractable())
            continue;
        // Written only on success, so a failed search leaves the caller's point as it was.
        centre = point;
        return button;
    }
    return nullptr;
}

void HeadlessPress::Update() {
    if (Pressed())
        return;
    switch (step_) {
        case Step::Waiting: {
            Platform::UI::Button* button = FindTarget(point_);
            if (!button)
                return;
            Platform::Log::Info("pressing {}", Platform::Log::OneLine(Target()));
            // Cleared before subscribing, so a click from an earlier try cannot count for this
            // one.
            click_ = false;
            clicked_ = button->onClick.Subscribe([this] { click_ = true; });
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, point_, {0.0f, 0.0f}}};
            step_ = Step::Touching;
            return;
        }
        case Step::Touching:
            // The touch ends at the stored point, not at a newly found centre, so it stays a tap
            // in one place even if the widget has moved.
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, point_, {0.0f, 0.0f}}};
            step_ = Step::Releasing;
            return;
        case Step::Releasing:
            // The event system has handled the end of the touch before this frame's updates.
            clicked_.Reset();
            // Set before the result is read, since a missed tap and a finished one both go back to
            // searching.
            step_ = Step::Waiting;
            if (!click_) {
                Platform::Log::Info("{} did not take the tap; waiting to press it again",
                                    Platform::Log::OneLine(Target()));
                return;
            }
            ++next_;
            // next_ has already moved on, so the name just pressed is one behind it and next_
            // itself is the count: the first of three logs "1 of 3".
            Platform::Log::Info("pressed {} ({} of {})", Platform::Log::OneLine(route_[next_ - 1]), next_,
                                route_.size());
            return;
    }
}

}  // namespace Harrowlane::App
