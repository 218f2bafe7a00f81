#pragma once
// Small behaviours that screens put on their controls; none is called by other code.
//   InfoButton        shows helpTextPopup while the pointer is over it (tab click sound on entering);
//                     the popup is hidden whenever the button becomes active or inactive, so a popup left
//                     open when its screen closed is hidden when the screen comes back
//   DropDownColorBG   stripes list rows: on its first frame an odd sibling index tints bgImage greyColor,
//                     an even one white; rows that move later keep their colour
//   ResponsiveCanvas  at wake, the canvas scaler's reference resolution becomes (1920, mobileRefHeight)
//   TransitionUI      drives the screen-transition effect of effectsVolume: FadeIn takes progress from 0
//                     to 1 over 1 s, FadeOut from 1 to 0; each kills the fade before it, so a FadeOut
//                     during a FadeIn starts at once from 1
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/postfx/PostProcessVolume.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

class InfoButton : public Platform::Component,
                   public Platform::UI::IPointerEnterHandler,
                   public Platform::UI::IPointerExitHandler {
public:
    std::string TypeName() const override { return "InfoButton"; }
    Platform::Ref<Platform::GameObject> helpTextPopup;

    void OnPointerEnter(Platform::UI::PointerEventData&) override;
    void OnPointerExit(Platform::UI::PointerEventData&) override;

protected:
    void OnEnable() override { Hide(); }
    void OnDisable() override { Hide(); }

private:
    void Hide();
};

class DropDownColorBG : public Platform::Component {
public:
    std::string TypeName() const override { return "DropDownColorBG"; }
    Platform::Ref<Platform::UI::Image> bgImage;
    Platform::UI::Color greyColor{0.85f, 0.85f, 0.85f, 1.0f};

protected:
    void Start() override;
};

class ResponsiveCanvas : public Platform::Component {
public:
    std::string TypeName() const override { return "ResponsiveCanvas"; }
    Platform::Ref<Platform::UI::CanvasScaler> canvasScaler;
    int mobileRefHeight = 1080;

protected:
    void Awake() override;
};

class TransitionUI : public Platform::Component {
public:
    std::string TypeName() const override { return "TransitionUI"; }
    static constexpr float FadeSeconds = 1.0f;

    Platform::Ref<Platform::PostProcessVolume> effectsVolume;

    void FadeIn();
    void FadeOut();
    // The effect's progress, or 0 without a volume or effect.
    float Progress() const { return _transition ? _transition->progress.value : 0.0f; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fade(float from, float to);

    std::shared_ptr<Platform::VolumeProfile> effectVolumeProfile;
    Platform::ScreenTransition* _transition = nullptr;
    Platform::TweenPtr test;
};
