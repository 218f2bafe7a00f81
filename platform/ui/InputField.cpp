#include "platform/ui/InputField.h"

#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::UI {

std::string InputField::Accept(std::string_view typed) const {
    std::string out;
    for (char c : typed) {
        // The character tests need a non-negative value, and the bytes of a UTF-8 character above
        // ASCII can be negative as plain char.
        const auto u = static_cast<unsigned char>(c);
        if (std::iscntrl(u))
            continue;  // a pasted newline or tab does not belong on one line
        switch (contentType) {
            case ContentType::IntegerNumber:
                // A minus is accepted only as the very first character: "-5" typed into an empty
                // field passes whole, while a "-" typed after "5" is dropped.
                if (!std::isdigit(u) && !(c == '-' && text_.empty() && out.empty()))
                    continue;
                break;
            case ContentType::DecimalNumber:
                if (!std::isdigit(u) && c != '.' && !(c == '-' && text_.empty() && out.empty()))
                    continue;
                break;
            case ContentType::Pin:
                if (!std::isdigit(u))
                    continue;
                break;
            default:
                break;
        }
        out += c;
    }
    return out;
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
    // Zero or less means no limit; the length is counted in bytes.
    if (characterLimit > 0 && text.size() > static_cast<std::size_t>(characterLimit))
        text.resize(static_cast<std::size_t>(characterLimit));
    // Compared after the cut: with a limit of 3, typing "d" after "abc" gives "abc" again and
    // raises nothing.
    if (text == text_)
        return;
    text_ = std::move(text);
    Show();
    if (notify)
        onValueChanged.Raise(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) {
        const bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
        t->richText = false;  // what the player typed is shown as typed, tags and all
        t->SetText(masked ? std::string(text_.size(), asteriskChar) : text_);
    }
    if (Component* p = placeholder.Get())
        p->GetGameObject().SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable())
        return;
    // Selecting comes before the focus is set, and it deselects the previous object, so another
    // field ends its edit first.
    if (!IsSelected())
        Select();
    focused_ = true;
}

void InputField::DeactivateInputField() {
    EndEdit();
}

void InputField::EndEdit() {
    // Several endings can follow one another, such as Enter and then a deselection; only the first
    // raises onEndEdit. The flag drops before the event, so a handler that deselects the field
    // does not raise it again.
    if (!focused_)
        return;
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::Type(std::string_view typed) {
    if (!focused_)
        return;
    std::string next = text_ + Accept(typed);
    // Accept filters only what is typed; text set from code skips it, but the limit in Set holds
    // for both.
    SetText(std::move(next));
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    EndEdit();
}

void InputField::Update() {
    if (!focused_)
        return;
    if (const std::string& typed = Input::inputString(); !typed.empty())
        Type(typed);
    // Handled as a key, since Accept drops control characters. For "aé", bytes 61 C3 A9, the loop
    // removes A9 and the step after it C3, leaving "a".
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        std::string next = text_;
        // Remove a whole UTF-8 character: its continuation bytes, then its lead byte.
        while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80)
            next.pop_back();
        if (!next.empty())
            next.pop_back();
        SetText(std::move(next));
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        // Submit is raised while the field still has focus, and the end of the edit follows.
        onSubmit.Raise(text_);
        EndEdit();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        // Escape keeps the text as typed; it differs from Enter only in raising no onSubmit.
        EndEdit();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UiRegistry::Current().Add(*this);
}

void InputField::OnDisable() {
    EndEdit();
    Selectable::OnDisable();
    UiRegistry::Current().Remove(*this);
}

}  // namespace Platform::UI
