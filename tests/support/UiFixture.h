#pragma once
// Test helpers for the UI: a fresh engine with a fixed screen and an EventSystem, builders for canvases
// and widgets, and pointer input fed frame by frame on the manual clock.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/UI.h"
#include "tests/support/Frames.h"

namespace UiTest {

using namespace Platform;
using namespace Platform::UI;

using TestSupport::kFrame;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Writes every pointer notification it gets as "<object>:<notification>".
class PointerRecorder : public Component,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    explicit PointerRecorder(Journal& j) : journal_(j) {}
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* what) { journal_.Add(Name() + ":" + what); }
    Journal& journal_;
};

// A fresh engine (current while it lives) with a 1920 x 1080 screen and an EventSystem. Table tests
// make one per case.
class UiWorld {
public:
    UiWorld() {
        Camera::SetScreenSize({1920, 1080});
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }

    // A full-screen overlay canvas; scale 1 unless a scaler is set up afterwards.
    static RectTransform& NewCanvas(const std::string& name, int sortingOrder = 0) {
        RectTransform& root = RectTransform::Create(name);
        root.GetGameObject().AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return root;
    }

    // A rectangle anchored at its parent's bottom-left corner, pivot at its own bottom left, so its
    // screen rectangle is (x, y, w, h) under a canvas at scale 1.
    static RectTransform& NewRect(const std::string& name, RectTransform& parent, Rect r) {
        RectTransform& rt = RectTransform::Create(name, &parent);
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({r.x, r.y});
        rt.SetSizeDelta({r.width, r.height});
        return rt;
    }

    // A button whose clicks are journalled as "<name>".
    Button& NewButton(const std::string& name, RectTransform& parent, Rect r) {
        RectTransform& rt = NewRect(name, parent, r);
        rt.GetGameObject().AddComponent<Image>();
        Button& b = rt.GetGameObject().AddComponent<Button>();
        subs_ += b.onClick.Subscribe([this, name] { journal_.Add(name); });
        return b;
    }

    void Step(int frames = 1) { engine_->StepFrames(frames, kFrame); }

    // A touch that begins and ends on the next two frames at one point.
    void Tap(glm::vec2 p, int finger = 0) {
        Input::Feed().touches = {{finger, TouchPhase::Began, p, {0, 0}}};
        Step();
        Input::Feed().touches = {{finger, TouchPhase::Ended, p, {0, 0}}};
        Step();
    }
    void TouchFrame(TouchPhase phase, glm::vec2 p, int finger = 0) {
        Input::Feed().touches = {{finger, phase, p, {0, 0}}};
        Step();
    }
    void MouseTo(glm::vec2 p) {
        Input::Feed().mousePosition = p;
        Step();
    }
    void MouseButton(bool down) {
        if (down)
            Input::Feed().Press(KeyCode::Mouse0);
        else
            Input::Feed().Release(KeyCode::Mouse0);
        Step();
    }

    EngineScope engine_;
    Journal journal_;
    Subscriptions subs_;
};

class UiFixture : public ::testing::Test, public UiWorld {};

}  // namespace UiTest
