/*
 * Keeps a chosen index in step with the caption, and builds the open list anew each time it is
 * shown. SetValue and a click on a row both end in Set, which limits the index, refreshes the
 * caption and then raises the event. Show creates two canvases outside the dropdown's own
 * hierarchy, one for the blocker and one for the rows, and subscribes to their buttons; Hide drops
 * those subscriptions and destroys both.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Platform::UI {
namespace {

// Above every screen: the open list must take the next tap wherever it lands.
constexpr int kListSortingOrder = 30000;

// A root canvas at the given sort order whose units are those of `like`.
RectTransform& NewOverlay(const std::string& name, int order, const Canvas* like) {
    RectTransform& root = RectTransform::Create(name);
    auto& canvas = root.GetGameObject().AddComponent<Canvas>();
    canvas.SetSortingOrder(order);
    auto& scaler = root.GetGameObject().AddComponent<CanvasScaler>();
    // Copying the factor keeps sizes equal on both canvases: at factor 2, a row 40 units high
    // takes 80 pixels.
    scaler.SetScaleFactor(like ? like->scaleFactor() : 1.0f);
    return root;
}

}  // namespace

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::Set(int v, bool notify) {
    // With three options last is 2, so 7 becomes 2 and -5 becomes 0. With no options it is 0,
    // which keeps the clamp range valid.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    // -1 chooses nothing (a stored choice the options lack); anything else is one of the options.
    const int next = v == -1 ? -1 : std::clamp(v, 0, last);
    const bool changed = next != value_;
    value_ = next;
    // Refreshed even when the index is unchanged, since the option behind it may have been edited.
    // It precedes the event, so handlers find the new caption in place.
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Raise(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly rather than through Set, so clearing raises no onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const bool has = value_ >= 0 && static_cast<std::size_t>(value_) < options.size();
    if (Text* t = captionText.Get())
        t->SetText(has ? options[static_cast<std::size_t>(value_)].text : std::string());
    if (Image* i = captionImage.Get()) {
        i->sprite = has ? options[static_cast<std::size_t>(value_)].image : nullptr;
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable())
        IsExpanded() ? Hide() : Show();
}

void Dropdown::Show() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (IsExpanded() || !own || !IsInteractable())
        return;
    const Canvas* canvas = own->GetCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;

    // One order below the list, so a tap on a row reaches the row and a tap elsewhere reaches the
    // backdrop.
    RectTransform& blocker = NewOverlay("Blocker", kListSortingOrder - 1, canvas);
    auto& backdrop = RectTransform::Create("Backdrop", &blocker);
    backdrop.Stretch();
    backdrop.GetGameObject().AddComponent<Image>().color = Colors::Clear;
    auto& close = backdrop.GetGameObject().AddComponent<Button>();
    itemClicks_ += close.onClick.Subscribe([this] { Hide(); });

    // The rows hang below the dropdown, as wide as it is.
    RectTransform& list = NewOverlay("Dropdown List", kListSortingOrder, canvas);
    const Rect r = own->ScreenRect();
    for (std::size_t i = 0; i < options.size(); ++i) {
        RectTransform& row =
            RectTransform::Create("Item " + std::to_string(i) + ": " + options[i].text, &list);
        row.SetAnchors({0, 0}, {0, 0});
        row.SetPivot({0, 1});
        // ScreenRect is in pixels, so it is divided by the scale, while itemHeight is already in
        // canvas units. With r.y 600, scale 2 and itemHeight 40, the top edges of the first rows
        // lie at 300, 260 and 220.
        row.SetAnchoredPosition({r.x / scale, r.y / scale - itemHeight * static_cast<float>(i)});
        row.SetSizeDelta({r.width / scale, itemHeight});
        row.GetGameObject().AddComponent<Image>();
        auto& button = row.GetGameObject().AddComponent<Button>();
        auto& label = RectTransform::Create("Item Label", &row);
        label.Stretch();
        auto& text = label.GetGameObject().AddComponent<Text>();
        text.SetText(options[i].text);
        text.raycastTarget = false;
        const int index = static_cast<int>(i);
        itemClicks_ += button.onClick.Subscribe([this, index] {
            // Closing first means that onValueChanged handlers already see IsExpanded() false.
            Hide();
            SetValue(index);
        });
    }
    list_ = &list.GetGameObject();
    blocker_ = &blocker.GetGameObject();
}

void Dropdown::Hide() {
    itemClicks_.Clear();
    if (GameObject* list = list_.Get())
        Destroy(list);
    if (GameObject* blocker = blocker_.Get())
        Destroy(blocker);
    // IsExpanded() reads list_, so resetting it reports the list as closed at once, whenever
    // Destroy takes effect.
    list_.Reset();
    blocker_.Reset();
}

std::vector<GameObject*> Dropdown::Items() const {
    std::vector<GameObject*> out;
    if (const GameObject* list = list_.Get())
        for (Transform* child : list->GetTransform().Children())
            out.push_back(&child->GetGameObject());
    return out;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker are not children of the dropdown, so they would stay on screen if they
    // were not removed here.
    Hide();
}

}  // namespace Platform::UI
