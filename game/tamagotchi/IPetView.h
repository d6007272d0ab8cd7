#pragma once
// What the pet model tells a view of the pet.

#include <string>

namespace nestora {

/// A view of the pet: the model calls it on every change of what it shows, in the order the
/// views were attached, before the model's own event.
class IPetView {
public:
    virtual ~IPetView() = default;
    virtual void setGlobalCursorXY(double x, double y) = 0;
    /// kind 1 to 3.
    virtual void addSpeechBubble(const std::string& text, int kind = 1) = 0;
    virtual void sleep() = 0;
    virtual void wakeUp() = 0;
    virtual void setHunger(double value) = 0;
    virtual void setHappiness(double value) = 0;
    virtual void setState(const std::string& state) = 0;
    virtual void onAbilitiesChanged() = 0;
    virtual double x() const = 0;
    virtual void setX(double value) = 0;
    virtual double y() const = 0;
    virtual void setY(double value) = 0;
    /// 1 towards larger x, -1 towards smaller x.
    virtual void setLookDirection(int direction) = 0;
};

}  // namespace nestora
