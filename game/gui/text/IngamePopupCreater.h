#pragma once
// Placeholder of the praise words of large removals.

#include <cstdint>
#include <map>
#include <string>

#include "game/config/SoundNames.h"
#include "game/utils/SoundManager.h"

namespace nestora {

/// Shows "COOL", "SUPER" ... for large removals and the level screen's "AMAZING" and
/// "BRILLIANT". Placeholder: remembers the last count and the last word it was told of; the
/// in-level HUD's praise popups build the words; of a booster's use it plays only the sound.
class IngamePopupCreater final {
public:
    IngamePopupCreater() = delete;
    static void onBlocksDestroyed(int32_t count) { lastCount = count; }
    static void create(const std::string& word) { lastWord = word; }
    /// A booster was used: its use sound (the praise popup is the in-level extras' to build).
    static void onBoosterUsed(const std::string& type) {
        static const std::map<std::string, std::string> sounds{
            {"petard", SoundNames::CLOUD_USE},    {"rocket", SoundNames::CLOUD_USE},
            {"key", SoundNames::USE_KEY},         {"nippers", SoundNames::USE_BRUSH},
            {"pick", SoundNames::USE_SPOON},      {"spring", SoundNames::USE_MARSHMELOW},
            {"rainbow", SoundNames::USE_RAINBOW}, {"stepCancel", SoundNames::USE_TIME},
            {"ball", SoundNames::USE_BALLS}};
        if (auto it = sounds.find(type); it != sounds.end()) SoundManager::playSound(it->second);
    }
    static inline int32_t lastCount = 0;
    static inline std::string lastWord;
    static void resetForTests() {
        lastCount = 0;
        lastWord.clear();
    }
};

}  // namespace nestora
