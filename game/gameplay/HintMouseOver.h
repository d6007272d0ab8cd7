#pragma once
// Placeholder of the pointer-over hint.

#include <cstdint>

namespace nestora {

/// Shakes the group under the pointer or a booster's target. Placeholder: keeps the cell
/// count it was started with; the hints are built with the rest of the move loop.
class HintMouseOver final {
public:
    HintMouseOver() = delete;
    static void init(int32_t cellCount) { cells_ = cellCount; }
    static void destroy() { cells_ = 0; }
    static int32_t cells() { return cells_; }
    static void resetForTests() { cells_ = 0; }

private:
    static inline int32_t cells_ = 0;
};

}  // namespace nestora
