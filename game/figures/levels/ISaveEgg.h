#pragma once
// Rule objects of levels whose goal is saving nestlings.

#include <cstdint>

namespace nestora {

/// A level whose goal is a number of saved nestlings.
class ISaveEgg {
public:
    virtual ~ISaveEgg() = default;
    virtual void setEggsSaveCount(int32_t count) = 0;
    virtual int32_t eggsSaveCount() const = 0;
    virtual int32_t eggsCount() const = 0;
};

}  // namespace nestora
