#pragma once
// Easing curves of tweens.

namespace vexel {

/// How a tween's progress maps to its value. Every curve gives exactly 0 at 0 and 1 at 1;
/// back and elastic overshoot in between.
enum class Transition {
    Linear,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseOutExpo,
};

/// The curve's value at progress t (clamped to 0..1).
double ease(Transition transition, double t);

}  // namespace vexel
