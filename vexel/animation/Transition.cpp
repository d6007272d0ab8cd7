/*
 * Turns a tween's progress into an eased value. Quad, cubic and back are written as ease-in,
 * elastic and bounce as ease-out; outOf, inOutOf and the two mirrored forms derive the rest from
 * them. ease() cuts the input to 0..1, then picks the curve.
 */
#include "vexel/animation/Transition.h"

#include <cmath>
#include <numbers>

namespace vexel {

namespace {
// Sets how deep inBack dips: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
constexpr double BackOvershoot = 1.70158;

double inQuad(double t) {
    return t * t;
}
double inCubic(double t) {
    return t * t * t;
}
double inBack(double t) {
    return t * t * ((BackOvershoot + 1) * t - BackOvershoot);
}
double outElastic(double t) {
    // The ends are returned outright because the formula alone would leave about 1.0005 at t = 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr double period = 2 * std::numbers::pi / 3;
    return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * period) + 1;
}
double outBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    // Four parabolas of equal steepness, each shifted to its own low point. For t = 0.5 the second
    // applies: t becomes about -0.0455 and the result is 0.015625 + 0.75 = 0.765625.
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

using Curve = double (*)(double);

// The ease-out of a curve is its mirror; the in-out runs the in half, then the out half.
double outOf(Curve in, double t) {
    return 1 - in(1 - t);
}
double inOutOf(Curve in, double t) {
    // With inQuad, t = 0.75 gives 1 - in(0.5) / 2 = 0.875; both halves meet at 0.5.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
double inElastic(double t) {
    return 1 - outElastic(1 - t);
}
double inBounce(double t) {
    return 1 - outBounce(1 - t);
}
}  // namespace

double ease(Transition transition, double t) {
    // EaseOutExpo needs this cut too: its formula gives 0.99902 at 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (transition) {
        case Transition::Linear:
            return t;
        case Transition::EaseInQuad:
            return inQuad(t);
        case Transition::EaseOutQuad:
            return outOf(inQuad, t);
        case Transition::EaseInOutQuad:
            return inOutOf(inQuad, t);
        case Transition::EaseInCubic:
            return inCubic(t);
        case Transition::EaseOutCubic:
            return outOf(inCubic, t);
        case Transition::EaseInOutCubic:
            return inOutOf(inCubic, t);
        case Transition::EaseInBack:
            return inBack(t);
        case Transition::EaseOutBack:
            return outOf(inBack, t);
        case Transition::EaseInOutBack:
            return inOutOf(inBack, t);
        case Transition::EaseInElastic:
            return inElastic(t);
        case Transition::EaseOutElastic:
            return outElastic(t);
        case Transition::EaseInOutElastic:
            return inOutOf(inElastic, t);
        case Transition::EaseInBounce:
            return inBounce(t);
        case Transition::EaseOutBounce:
            return outBounce(t);
        case Transition::EaseInOutBounce:
            return inOutOf(inBounce, t);
        case Transition::EaseOutExpo:
            return 1 - std::pow(2, -10 * t);
    }
    return t;
}

}  // namespace vexel
