#pragma once
// The UI layer: widgets as components on GameObjects, with real geometry so that a renderer can draw
// them and taps hit-test them, and readable state so that a headless test can check what a player
// would see. Include this header for all of it.
//
// Building. A scene or template builder creates objects with a RectTransform (RectTransform::Create)
// under a root that carries a Canvas (and usually a CanvasScaler), then adds the widgets:
//
//   RectTransform& root = RectTransform::Create("Canvas");
//   root.GetGameObject().AddComponent<Canvas>().SetSortingOrder(10);
//   auto& scaler = root.GetGameObject().AddComponent<CanvasScaler>();
//   scaler.SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
//   scaler.SetReferenceResolution({1920, 1080});
//   RectTransform& ok = RectTransform::Create("OkButton", &root);
//   ok.SetSizeDelta({300, 80});
//   ok.GetGameObject().AddComponent<Image>();             // the tap target
//   auto& button = ok.GetGameObject().AddComponent<Button>();
//
// Listening. A screen subscribes to its widgets' events when it becomes enabled and drops them when it
// is disabled, through one Subscriptions member, so a hidden screen never hears a click:
//
//   class LoginUI : public Platform::Component {
//   public:
//       Platform::Ref<Platform::UI::Button> LoginButton;      // set by the scene builder
//   protected:
//       void OnEnable() override {
//           if (auto* b = LoginButton.Get())
//               subscriptions_ += b->onClick.Subscribe([this] { OnLoginClicked(); });
//       }
//       void OnDisable() override { subscriptions_.Clear(); }
//   private:
//       void OnLoginClicked();
//       Platform::Subscriptions subscriptions_;
//   };
//
// Events are Platform::Event<> members named as the widgets name them (onClick, onValueChanged,
// onEndEdit, onSubmit); subscribers run in subscription order and may unsubscribe during the call.
//
// Fields. What only shows (colours, texts, sprites, fill) and what is read at every tap (raycastTarget,
// interactable, canvas group flags) are plain members or simple setters. What moves rectangles or
// changes the tap order (RectTransform values, parents, sibling order, canvas sort order, scaler)
// goes through setters, which keep the cached geometry right (RectTransform.h).
//
// The frame. The EventSystem (one per running game, EventSystem.h) hands out pointer notifications at
// the engine's pointer-events step, after the fixed steps and before the updates; layout groups and
// fitters are re-laid at the layout step, after the late updates and right before the render
// notifications. Rectangles resolve lazily whenever they are read.
//
// Drawing and taps. The painter and the event system read one order (UiRegistry.h): canvases in
// drawing order, each with its graphics in drawing order and the clip that masks and scroll viewports
// leave them. A tap lands on what is drawn at its point: a scroll list's row scrolled out of view, or
// the part of a widget that a Mask hides, takes no tap; what is drawn beneath it does.
//
// Not here: drawing (platform/render), fonts and text measuring (a label has no preferred size of its
// own; give it a LayoutElement), rotation in hit tests, world-space canvases, multiple displays.
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Color.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
