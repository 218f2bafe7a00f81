#pragma once
// A choice among options: captionText (and captionImage) show the chosen option; a click opens the
// list, one button per option below the dropdown, over everything else, with a full-screen blocker
// behind it; a click on an option chooses it and closes the list, a click on the blocker only closes
// it. A change of value raises onValueChanged(value). The value is clamped to the options, except -1,
// which chooses none (an empty caption; picking any option then is a change).
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    std::string TypeName() const override { return "Dropdown"; }

    Event<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    float itemHeight = 40.0f;  // canvas units per row of the open list

    int value() const { return value_; }
    // Clamped to the options (an empty list keeps 0).
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's row buttons' objects, in option order (empty when closed); for tests and screens.
    std::vector<GameObject*> Items() const;

    void OnPointerClick(PointerEventData&) override;

protected:
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    int value_ = 0;
    Ref<GameObject> list_, blocker_;
    Subscriptions itemClicks_;
};

}  // namespace Platform::UI
