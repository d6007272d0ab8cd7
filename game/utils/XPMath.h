#pragma once
// Fast angle helpers: degree conversion with a four-decimal pi, and cheap approximations.

namespace nestora {

/// Angle arithmetic of the layouts and effects. PI is deliberately 3.1415: layout rotations
/// were authored against it.
class XPMath final {
public:
    XPMath() = delete;
    static constexpr double PI = 3.1415;
    static constexpr double radFactor = PI / 180;

    static double toRad(double degrees) { return degrees * radFactor; }
    /// Rational approximation of atan2, error below 0.005 rad.
    static double atan2(double y, double x);
    /// Polynomial approximation of the cosine.
    static double cos(double angle);
    static double sin(double angle) { return cos(angle - 1.5708); }
};

}  // namespace nestora
