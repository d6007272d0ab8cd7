#pragma once
// The collision filters of the golden level's physics world.

#include <cstdint>

#include <box2d/box2d.h>

namespace nestora {

/// The contact-callback type every shape of the physics world carries: the contact listener
/// reports collisions only between shapes that both carry it.
struct KinetCallbackType {};

/// Category and mask bits of the three roles: the frog's ball collides with the firm bodies
/// (walls, floor, ceiling, block boxes) only; its limbs with nothing; firm bodies with the
/// ball only.
class FiltersSetter final {
public:
    FiltersSetter() = delete;

    static constexpr uint16_t CATEGORY_JABA = 1;
    static constexpr uint16_t MASK_JABA = 4;
    static constexpr uint16_t CATEGORY_JABA_ARMS = 2;
    static constexpr uint16_t MASK_JABA_ARMS = 0;
    static constexpr uint16_t CATEGORY_WALLS_BLOCKS = 4;
    static constexpr uint16_t MASK_WALLS_BLOCKS = 1;

    static b2Filter setJabaFilter() { return filter(CATEGORY_JABA, MASK_JABA); }
    static b2Filter setJabaArms() { return filter(CATEGORY_JABA_ARMS, MASK_JABA_ARMS); }
    static b2Filter setFirmBodyFilter() { return filter(CATEGORY_WALLS_BLOCKS, MASK_WALLS_BLOCKS); }

    /// The one callback type of every shape (made on first use).
    static KinetCallbackType* callbackType() {
        static KinetCallbackType shared;
        return &shared;
    }

private:
    static b2Filter filter(uint16_t category, uint16_t mask) {
        b2Filter f;
        f.categoryBits = category;
        f.maskBits = mask;
        f.groupIndex = 0;
        return f;
    }
};

}  // namespace nestora
