#pragma once
// One answer of the dialogue box: a label, a button and a canvas group over the whole answer. Init sets
// its index and label; from its first frame a click reports the index to OnSelected (nothing without a
// callback). Hide fades it out and takes its input away, Disable only takes the input.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Backend {

class DialogButton : public Platform::Component {
public:
    std::string TypeName() const override { return "DialogButton"; }

    Platform::Ref<Platform::UI::Text> Text;
    Platform::Ref<Platform::UI::Button> Button;
    Platform::Ref<Platform::UI::CanvasGroup> canvasGroup;
    std::int32_t Index = 0;
    std::function<void(std::int32_t)> OnSelected;

    void Init(std::int32_t index, const std::string& text) {
        Index = index;
        if (Platform::UI::Text* label = Text.Get())
            label->SetText(text);
    }
    void Hide() {
        if (Platform::UI::CanvasGroup* group = canvasGroup.Get()) {
            group->alpha = 0.0f;
            group->interactable = false;
        }
    }
    void Disable() {
        if (Platform::UI::CanvasGroup* group = canvasGroup.Get())
            group->interactable = false;
    }
    void SetAlpha(float alpha) {
        if (Platform::UI::CanvasGroup* group = canvasGroup.Get())
            group->alpha = alpha;
    }

protected:
    void Start() override {
        if (Platform::UI::Button* button = Button.Get())
            clicked_ = button->onClick.Subscribe([this] {
                if (auto selected = OnSelected)
                    selected(Index);
            });
    }

private:
    Platform::Subscription clicked_;
};

}  // namespace Backend
