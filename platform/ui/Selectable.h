#pragma once
// Base of the widgets a player operates (Button, Toggle, Slider, Dropdown, InputField): whether it takes
// input, its state for a renderer, the selection and its neighbours for keyboard moves.
//
// A selectable takes input when `interactable` is set, it is enabled on an active object, and every
// canvas group above it is interactable. A press selects it (when it takes input); a press elsewhere
// deselects it. Subclasses that override a handler or OnDisable call the base first.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::UI {

class Graphic;
class RectTransform;
class Selectable;

struct Navigation {
    // Automatic: the nearest selectable in that direction on screen; Explicit: the selectOn* fields.
    enum class Mode { None, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    Navigation navigation;
    Ref<Graphic> targetGraphic;  // what a renderer tints by state

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool IsSelected() const;

    // Makes this the EventSystem's selection.
    void Select();
    // The neighbour in that direction that takes input, or nullptr.
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;

    // Called by the EventSystem when the selection comes or goes.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    Selectable* FindSelectable(glm::vec2 direction) const;
    bool pressed_ = false, hovered_ = false;
};

}  // namespace Platform::UI
