#pragma once
// Placeholder of the praise words of large removals.

#include <cstdint>
#include <string>

namespace nestora {

/// Shows "COOL", "SUPER" ... for large removals and the level screen's "AMAZING" and
/// "BRILLIANT". Placeholder: remembers the last count and the last word it was told of; the
/// in-level HUD's praise popups build the words.
class IngamePopupCreater final {
public:
    IngamePopupCreater() = delete;
    static void onBlocksDestroyed(int32_t count) { lastCount = count; }
    static void create(const std::string& word) { lastWord = word; }
    static inline int32_t lastCount = 0;
    static inline std::string lastWord;
    static void resetForTests() {
        lastCount = 0;
        lastWord.clear();
    }
};

}  // namespace nestora
