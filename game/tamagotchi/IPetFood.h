#pragma once
// A food the pet can eat.

#include <string>

namespace nestora {

/// A food on the pet scene: the hunger it gives, how long it holds the hunger, where it lies and
/// the booster it stands for.
class IPetFood {
public:
    virtual ~IPetFood() = default;
    virtual double hungerPoints() const = 0;
    virtual void setHungerPoints(double value) = 0;
    virtual double hungerFreezeSeconds() const = 0;
    virtual void setHungerFreezeSeconds(double value) = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual std::string boosterType() const = 0;
};

}  // namespace nestora
