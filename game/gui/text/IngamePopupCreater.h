#pragma once
// The praise words of a running level: which word, which voice, and one word on screen at a time.

#include <cstdint>
#include <string>

namespace nestora {

/// Static facade that picks the praise word of a large or rich removal or of a used booster,
/// plays its voice and shows it as a `PopupText` named "popup" on top of the stage. While a
/// popup is on the stage every other word is dropped with its voice (a booster's use sound
/// still plays). Each word's value is its own localisation key.
class IngamePopupCreater final {
public:
    IngamePopupCreater() = delete;

    static inline const std::string NAME = "popup";

    static inline const std::string GREAT = "GREAT";
    static inline const std::string COOL = "COOL";
    static inline const std::string SUPER = "SUPER";
    static inline const std::string EXCELLENT = "EXCELLENT";
    static inline const std::string FANTASTIC = "FANTASTIC";
    static inline const std::string AMAZING = "AMAZING";
    static inline const std::string BRILLIANT = "BRILLIANT";
    static inline const std::string IMPRESSIVELY = "IMPRESSIVELY";
    static inline const std::string UNBELIEVABLE = "UNBELIEVABLE";
    static inline const std::string COMPLETED = "COMPLETED";
    static inline const std::string PERFECT = "PERFECT";
    static inline const std::string MARVELOUS = "MARVELOUS";
    static inline const std::string MAJESTIC = "MAJESTIC";
    static inline const std::string INCREDIBLE = "INCREDIBLE";
    static inline const std::string INGENIOUS = "INGENIOUS";
    static inline const std::string EMBARRASSINGLY = "EMBARRASSINGLY";
    static inline const std::string CLEVER = "CLEVER";
    static inline const std::string REASONABLE = "REASONABLE";
    static inline const std::string AWESOME = "AWESOME";

    /// Shows `word` in the middle of the stage with its voice, unless a popup is there already
    /// (or there is no stage): then nothing happens.
    static void create(const std::string& word);
    /// Praise by the number of blocks one removal took: 6, 12, 15 and 20 are the steps.
    static void onBlocksDestroyed(int32_t count);
    /// A booster is being applied: its word (when the slot is free) and, always, its use sound.
    static void onBoosterUsed(const std::string& booster);

    /// The voice of a word (empty: none, also for a word the game does not know).
    static std::string voiceOf(const std::string& word);
    /// The word a booster raises (empty: none).
    static std::string wordOfBooster(const std::string& booster);
    /// The sound played when a booster is used (empty: none).
    static std::string useSoundOfBooster(const std::string& booster);
    /// The word a removal of `count` blocks raises (empty: none).
    static std::string wordOfCount(int32_t count);
};

}  // namespace nestora
