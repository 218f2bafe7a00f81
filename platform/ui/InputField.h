#pragma once
// A one-line text entry. A click focuses it (and selects it); while focused, typed text (Type, and the
// frame's Input::inputString, fed by the platform's text input) goes in at the end, Backspace removes
// the last character, Return or keypad Enter raises onSubmit and then ends the edit, Escape ends the
// edit. Ending the edit (also losing the selection, or DeactivateInputField) raises onEndEdit(text)
// once. onValueChanged(text) follows every change of the text, also through SetText.
//
// textComponent shows the text, masked for Password and Pin (one asteriskChar per character);
// placeholder is shown only while the text is empty. characterLimit 0 means no limit; IntegerNumber,
// DecimalNumber and Pin keep only what they accept. Limits count bytes of UTF-8.
//
// The window's text input (an input method, a touch keyboard) is on only while a field is focused.
#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, EmailAddress, Password, Pin };

    std::string TypeName() const override { return "InputField"; }

    Event<std::string> onValueChanged, onEndEdit, onSubmit;
    Ref<Text> textComponent;
    Ref<Component> placeholder;  // any component; its object is shown while the text is empty
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    char asteriskChar = '*';

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed characters while focused (ignored otherwise).
    void Type(std::string_view typed);

    void OnPointerClick(PointerEventData&) override;
    void OnDeselect() override;

protected:
    void Awake() override { Show(); }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string Accept(std::string_view typed) const;
    void Set(std::string text, bool notify);
    void Show();
    void EndEdit();
    std::string text_;
    bool focused_ = false;
};

}  // namespace Platform::UI
