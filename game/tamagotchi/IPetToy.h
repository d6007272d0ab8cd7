#pragma once
// A toy the pet can play with.

#include <string>

namespace nestora {

/// A toy on the pet scene: the happiness it gives, how long it holds the happiness, where it
/// lies and the booster it stands for.
class IPetToy {
public:
    virtual ~IPetToy() = default;
    virtual double happinessPoints() const = 0;
    virtual void setHappinessPoints(double value) = 0;
    virtual double happinessFreezeSeconds() const = 0;
    virtual void setHappinessFreezeSeconds(double value) = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual std::string boosterType() const = 0;
};

}  // namespace nestora
