#pragma once
// Rule objects of levels with a move limit.

#include <cstdint>

namespace nestora {

/// A level with a move limit: setting the limit also resets the moves left.
class IStepsLimited {
public:
    virtual ~IStepsLimited() = default;
    virtual void setSteps(int32_t steps) = 0;
    virtual double stepsDoing() const = 0;
};

}  // namespace nestora
