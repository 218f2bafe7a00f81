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

bool HeadlessPress::FindTarget(glm::vec2& centre) const {
    const Platform::UI::EventSystem* events = Platform::UI::EventSystem::current();
    if (!events)
        return false;
    for (Platform::GameObject* object : Platform::GameObject::All()) {
        if (object->Name() != target_ || !object->ActiveInHierarchy())
            continue;
        const auto* button = object->GetComponent<Platform::UI::Button>();
        const auto* rect = object->GetComponent<Platform::UI::RectTransform>();
        if (!button || !rect || !button->IsInteractable())
            continue;
        const glm::vec2 point = Platform::UI::Center(rect->ScreenRect());
        // The topmost target there must be the button or a part of it (its label, its image).
        const Platform::GameObject* hit = events->Raycast(point).gameObject.Get();
        if (hit && hit->GetTransform().IsChildOf(object->GetTransform())) {
            centre = point;
            return true;
        }
    }
    return false;
}

void HeadlessPress::Update() {
    switch (step_) {
        case Step::Waiting:
            if (!FindTarget(point_))
                return;
            Platform::Log::Info("pressing {}", target_);
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, point_, {0.0f, 0.0f}}};
            step_ = Step::Touching;
            return;
        case Step::Touching:
            Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, point_, {0.0f, 0.0f}}};
            step_ = Step::Done;
            return;
        case Step::Done:
            return;
    }
}

}  // namespace Harrowlane::App
