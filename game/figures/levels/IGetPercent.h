#pragma once
// Rule objects of levels whose goal is a share of cleared blocks.

#include <cstdint>

namespace nestora {

/// A level whose goal is a percent of cleared blocks.
class IGetPercent {
public:
    virtual ~IGetPercent() = default;
    virtual int32_t blocksPercent() const = 0;
    virtual void setBlocksPercent(int32_t value) = 0;
    virtual double percent() const = 0;
    virtual void setPercent(double value) = 0;
    virtual void setBlocksCount(int32_t value) = 0;
};

}  // namespace nestora
