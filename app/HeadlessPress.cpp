/*
 * Plays a single tap through the engine's touch input, as a small state machine that Update
 * advances once per frame. Waiting looks for the target and feeds the start of a touch, Touching
 * feeds its end, and Releasing checks whether the button's click event fired in between. A tap
 * without a click leads back to Waiting; Done is final.
 */
#include "app/HeadlessPress.h"

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Harrowlane::App {

HeadlessPress& HeadlessPress::Create(std::string target) {
    Platform::GameObject& object = Platform::GameObject::Create("HeadlessPress");
    Platform::DontDestroyOnLoad(object);
    return object.AddComponent<HeadlessPress>(std::move(target));
}

// Writes centre only when it returns a button. Without a current event system there is nothing to
// hit-test with, so the answer is nullptr.
Platform::UI::Button* HeadlessPress::FindTarget(glm::vec2& centre) const {
    const Platform::UI::EventSystem* events = Platform::UI::EventSystem::current();
    if (!events)
        return nullptr;
    for (Platform::GameObject* object : Platform::GameObject::All()) {
        // Names need not be unique: an object that fails a test is skipped and the search goes on
        // to the next.
        if (object->Name() != target_ || !object->ActiveInHierarchy())
            continue;
        auto* button = object->GetComponent<Platform::UI::Button>();
        const auto* rect = object->GetComponent<Platform::UI::RectTransform>();
        if (!button || !rect || !button->IsInteractable())
            continue;
        const glm::vec2 point = Platform::UI::Center(rect->ScreenRect());
        // The topmost target there must be the button or a part of it (its label, its image).
        const Platform::GameObject* hit = events->Raycast(point).gameObject.Get();
        if (hit && hit->GetTransform().IsChildOf(object->GetTransform())) {
            centre = point;
            return button;
        }
    }
    return nullptr;
}

void HeadlessPress::Update() {
    switch (step_) {
        case Step::Waiting: {
            Platform::UI::Button* button = FindTarget(point_);
            if (!button)
                return;
            Platform::Log::Info("pressing {}", target_);
            // Cleared before subscribing, so only a click from this tap counts.
            click_ = false;
            clicked_ = button->onClick.Subscribe([this] { click_ = true; });
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, point_, {0.0f, 0.0f}}};
            step_ = Step::Touching;
            return;
        }
        case Step::Touching:
            // Same touch number and same point_ as the start, so both frames describe one finger
            // that did not move, even if the button has.
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, point_, {0.0f, 0.0f}}};
            step_ = Step::Releasing;
            return;
        case Step::Releasing:
            // The event system has handled the end of the touch before this frame's updates.
            clicked_.Reset();
            // The subscription is already dropped here, so later clicks on the button no longer
            // reach click_.
            if (click_) {
                step_ = Step::Done;
            } else {
                Platform::Log::Info("{} did not take the tap; waiting to press it again", target_);
                step_ = Step::Waiting;
            }
            return;
        case Step::Done:
            return;
    }
}

}  // namespace Harrowlane::App
