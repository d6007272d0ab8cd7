#pragma once
// Placeholder of the praise words of large removals.

#include <cstdint>

namespace nestora {

/// Shows "COOL", "SUPER" ... for large removals. Placeholder: remembers the last count it was
/// told of; the in-level HUD issue builds the words.
class IngamePopupCreater final {
public:
    IngamePopupCreater() = delete;
    static void onBlocksDestroyed(int32_t count) { lastCount = count; }
    static inline int32_t lastCount = 0;
    static void resetForTests() { lastCount = 0; }
};

}  // namespace nestora
