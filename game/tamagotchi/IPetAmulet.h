#pragma once
// An amulet that slows the pet's needs.

#include <cstdint>

namespace nestora {

/// How much (in percent) an amulet slows the decline of happiness and of hunger.
class IPetAmulet {
public:
    virtual ~IPetAmulet() = default;
    virtual int32_t happinessSpeedPercentsDelta() const = 0;
    virtual int32_t hungerSpeedPercentsDelta() const = 0;
    /// Rereads the percents from the pet configuration.
    virtual void update() = 0;
};

}  // namespace nestora
