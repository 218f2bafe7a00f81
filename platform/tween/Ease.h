#pragma once
// Easing curves: map the linear progress of a tween (0..1) to the progress of its value. Every curve
// gives 0 at 0 and 1 at 1; the Back and Elastic curves overshoot in between.
namespace Platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of value tweens: a quick start that settles softly
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
};

// t is clamped to 0..1 (NaN reads as 0).
float Evaluate(Ease ease, float t);

}  // namespace Platform
