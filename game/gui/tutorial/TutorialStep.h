#pragma once
// The tutorial ids, which the game server may move.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nestora {

/// The ids of the tutorial steps (level over the whole game x 10 + step), one static number
/// each, readable and writable by name (the game server may move them). `hasTutorial` answers
/// over a copy of the values taken at its first call; the overlay's script reads them live.
class TutorialStep final {
public:
    TutorialStep() = delete;

    static inline int32_t FIRST_LOAD = 1;
    static inline int32_t TUTOR_FIRST_PLAY = 12;
    static inline int32_t TUTOR_PETOMNIC_1 = 13;
    static inline int32_t TUTOR_PETOMNIC_2 = 14;
    static inline int32_t TUTOR_PETOMNIC_3 = 15;
    static inline int32_t TUTOR_GREEN_ROADPOINT = 21;
    static inline int32_t TUTOR_TRYCLICK = 22;
    static inline int32_t TUTOR_PINK_ROADPOINT = 31;
    static inline int32_t TUTOR_SAVE_PETS = 32;
    static inline int32_t TUTOR_USE_CLOAD_2 = 33;
    static inline int32_t TUTOR_BLOCK_X2 = 42;
    static inline int32_t TUTOR_USE_CLOAD_3 = 43;
    static inline int32_t TUTOR_USE_CLOAD = 52;
    static inline int32_t TUTOR_BLUE_ROADPOINT = 81;
    static inline int32_t TUTOR_BLUE_LEVEL = 82;
    static inline int32_t TUTOR_BOOSTER_LOJKA = 92;
    static inline int32_t TUTOR_BLOCK_BOMB = 122;
    static inline int32_t TUTOR_BLOCK_BALL = 142;
    static inline int32_t TUTOR_BLOCK_GRID = 162;
    static inline int32_t TUTOR_BOOSTER_BALL = 192;
    static inline int32_t TUTOR_BOOSTER_NIPPERS = 222;
    static inline int32_t TUTOR_BLOCK_EGG = 242;
    static inline int32_t TUTOR_BOOSTER_CLOAD = 272;
    static inline int32_t TUTOR_OPEN_LOCATION = 305;
    static inline int32_t TUTOR_FRIEND_INVITE = 306;
    static inline int32_t TUTOR_BLOCK_KEY = 312;
    static inline int32_t TUTOR_BOOSTER_KEY = 362;
    static inline int32_t TUTOR_YELLOW_ROADPOINT = 391;
    static inline int32_t TUTOR_YELLOW_LEVEL = 392;
    static inline int32_t TUTOR_BLOCK_SPRING = 402;
    static inline int32_t TUTOR_BLOCK_JABA = 432;
    static inline int32_t TUTOR_BOOSTER_SPRING = 482;
    static inline int32_t TUTOR_BOOSTER_TIMEBACK = 532;
    static inline int32_t TUTOR_BLOCK_LOTUS = 582;
    static inline int32_t TUTOR_BOOSTER_RAINBOW = 632;
    static inline int32_t TUTOR_BLOCK_VSPRING = 762;
    static inline int32_t TUTOR_BLOCK_MULTIBLOCK = 912;
    static inline int32_t TUTOR_BLOCK_X2GRID = 1212;
    static inline int32_t TUTOR_BLOCK_MOULD = 1512;
    static inline int32_t TUTOR_BLOCK_SIROP = 1662;

    /// Whether a value of the first call's copy equals the level's digits followed by the
    /// step's digits, read as one number (0 and 1 give 1, `FIRST_LOAD`).
    static bool hasTutorial(int32_t level, int32_t step);
    /// The variable of that name, or null when there is none.
    static int32_t* byName(const std::string& name);
    /// Every variable back to its built-in value, for tests.
    static void resetForTests();

private:
    static std::optional<std::vector<int32_t>>& snapshot();
};

}  // namespace nestora
