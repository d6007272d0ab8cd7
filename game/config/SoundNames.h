/*
 * Maps each sound constant to the exact text by which the sound is found. The class holds no state
 * that changes and plays nothing itself: code takes a constant for one sound, or all() to walk the
 * whole set. The text is the contract with the content, so a constant may be renamed freely
 * together with its uses, but a changed value asks for another key and another file.
 */
#pragma once
// Sound names of the content.

#include <string>
#include <vector>

namespace nestora {

/// Sound names: the asset library's key of each sound and, fetched on demand, the file "music/<name>.mp3".
class SoundNames final {
public:
    // No object can be made; the names are reached as SoundNames::BUTTON. Each constant is `static
    // inline`, so this header can hold its definition and still be included in many source files,
    // with one string shared by the whole program.
    SoundNames() = delete;

    // The value, not the constant's name, makes the path: this one is fetched as
    // "music/menu3_1.mp3". Lower-casing the constant would give "music_menu", which is no key
    // here.
    static inline const std::string MUSIC_MENU = "menu3_1";
    static inline const std::string MUSIC_INGAME = "in_game2";
    // A digit is part of the key. "button", "button1" and "button2" are three separate sounds, and
    // nothing here falls back from one to another.
    static inline const std::string BUTTON = "button";
    static inline const std::string BUTTON1 = "button1";
    static inline const std::string BUTTON2 = "button2";
    // Shares the "wind_open" stem with the next value although the constants begin differently, so
    // search by value to find both.
    static inline const std::string WINDOW_OPEN_CLOSE = "wind_open";
    static inline const std::string WIND_OPEN_1 = "wind_open_1";
    static inline const std::string BUY = "buy";
    static inline const std::string LVL_OPEN = "lvl_open";
    static inline const std::string NEW_LEVEL = "new_level";
    static inline const std::string STARS = "stars";
    static inline const std::string TIMER_1 = "timer_1";
    // Keep the value's last letter as it stands: the key ends in "grig" while the constant ends in
    // GRID.
    static inline const std::string SCALE_UNLOCK_GRID = "scale_unlock_grig";
    static inline const std::string COLLECT = "collect";
    static inline const std::string FIREWORKS = "fireworks";
    // The key is "redy", giving "music/redy.mp3"; the longer "ready_go" below is spelled
    // differently, so neither key can be built from the other.
    static inline const std::string READY = "redy";
    static inline const std::string GO = "go";
    static inline const std::string READY_GO = "ready_go";
    static inline const std::string READY_GO_1 = "ready_go_1";
    static inline const std::string WIN = "win";
    static inline const std::string WIN_MELODY = "win_melody";
    static inline const std::string FAIL_MELODY = "fail_melody";
    static inline const std::string LEVEL_COMPL = "level_compl";
    static inline const std::string EVIL_LAUGH = "evil_laugh";
    // The "2" belongs to the key only. The other JELLY_ constants are simply their values in upper
    // case.
    static inline const std::string JELLY_UP = "jelly_up2";
    static inline const std::string JELLY_UP_GRASS = "jelly_up_grass";
    static inline const std::string JELLY_THREE = "jelly_three";
    static inline const std::string JELLY_READY = "jelly_ready";
    static inline const std::string JELLY_MANY = "jelly_many";
    static inline const std::string JELLY_LOST = "jelly_lost";
    static inline const std::string WRONG = "wrong";
    static inline const std::string BOMB_READY = "bomb_ready";
    // Spelled "defolt" in the key. The next entry likewise differs from its constant, with
    // "variant" before the number.
    static inline const std::string BOMB_DEFAULT = "bomb_defolt";
    static inline const std::string BOMB_1 = "bomb_variant_1";
    // The same text as BlockType::BALL and BoosterType::BALL. All are plain strings, so the
    // compiler won't notice if one vocabulary is used in place of another; the same goes for PICK
    // and BoosterType::PICK.
    static inline const std::string BALL = "ball";
    static inline const std::string FROG = "frog";
    static inline const std::string EGG_READY = "egg_ready";
    static inline const std::string LOTOS_READY = "lotos_ready";
    static inline const std::string LOTOS_USE = "lotos_use";
    static inline const std::string GRID_TO_NEXT_ROW = "grid_to_next_row";
    static inline const std::string POINTS_FOR_NESTLING = "points_for_nestling";
    static inline const std::string FILLING_ROCKET = "filling_rocket";
    static inline const std::string BIRD_FREE = "bird_free";
    static inline const std::string BIRD_FREE_1 = "bird_free_1";
    static inline const std::string BIRD_FREE_END = "bird_free_end";
    static inline const std::string BIRD_LOST = "bird_lost";
    // In this READY_ group the word order turns round: the key is the matching USE_ value plus
    // "_ready", so "use_balls" gives "use_balls_ready". The LOTOS and CLOUD pairs don't follow
    // this pattern; their keys end in "_ready" or "_use" on a common stem.
    static inline const std::string READY_BALLS = "use_balls_ready";
    static inline const std::string READY_BRUSH = "use_brush_ready";
    static inline const std::string READY_KEY = "use_key_ready";
    static inline const std::string READY_MARSHMELOW = "use_marshmelow_ready";
    static inline const std::string READY_RAINBOW = "use_rainbow_ready";
    static inline const std::string READY_SPOON = "use_spoon_ready";
    static inline const std::string READY_TIME = "use_time_ready";
    static inline const std::string CLOUD_READY = "cloud_ready";
    // The suffix 1 stands for "_variant_1" here, whereas BIRD_FREE_1 and READY_GO_1 end in a bare
    // "_1".
    static inline const std::string CLOUD_READY_1 = "cloud_ready_variant_1";
    static inline const std::string CLOUD_READY_2 = "cloud_ready_variant_2";
    static inline const std::string USE_BALLS = "use_balls";
    static inline const std::string USE_BRUSH = "use_brush";
    static inline const std::string USE_KEY = "use_key";
    static inline const std::string USE_MARSHMELOW = "use_marshmelow";
    static inline const std::string USE_RAINBOW = "use_rainbow";
    static inline const std::string USE_SPOON = "use_spoon";
    static inline const std::string USE_TIME = "use_time";
    static inline const std::string CLOUD_USE = "cloud_use";
    static inline const std::string PICK = "pick";
    // The key has an "h" that the constant lacks, and SUPER below has a doubled "r" in its key.
    // From KRUTO to the end of the list each value is its constant in lower case.
    static inline const std::string OTLICNO = "otlichno";
    static inline const std::string SUPER = "superr";
    static inline const std::string KRUTO = "kruto";
    static inline const std::string PREVOSHODNO = "prevoshodno";
    static inline const std::string PREVOSHODNO2 = "prevoshodno2";
    static inline const std::string PORAZITELNO = "porazitelno";
    static inline const std::string IZUMITILNO = "izumitilno";
    static inline const std::string VPECETLAUSHE = "vpecetlaushe";
    static inline const std::string POTRESAYHE = "potresayhe";
    static inline const std::string NEVEROITNO = "neveroitno";
    static inline const std::string ZAMECHATELNO = "zamechatelno";
    static inline const std::string PRECRASTNO = "precrastno";
    static inline const std::string NESROVNENNO = "nesrovnenno";
    static inline const std::string IZABRETATELNO = "izabretatelno";
    static inline const std::string VELECOLEPNO = "velecolepno";
    static inline const std::string MUDRO = "mudro";
    static inline const std::string RAZUMNO = "razumno";
    static inline const std::string YDIVITELNO = "ydivitelno";
    // A sound added here or anywhere above must also be entered in all(), at the same place, to
    // keep the two orders equal.
    static inline const std::string SPIN = "spin";
    static inline const std::string SECTOR = "sector";
    static inline const std::string PRIZE = "prize";
    static inline const std::string BIG_PRIZE = "big_prize";

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        // The list is kept by hand: a constant left out still compiles but is missing for callers
        // that walk the set. Each call builds a new vector of copies, so changing the result
        // leaves the constants alone, and iterators from two separate calls must not be paired.
        return {MUSIC_MENU,
                MUSIC_INGAME,
                BUTTON,
                BUTTON1,
                BUTTON2,
                WINDOW_OPEN_CLOSE,
                WIND_OPEN_1,
                BUY,
                LVL_OPEN,
                NEW_LEVEL,
                STARS,
                TIMER_1,
                SCALE_UNLOCK_GRID,
                COLLECT,
                FIREWORKS,
                READY,
                GO,
                READY_GO,
                READY_GO_1,
                WIN,
                WIN_MELODY,
                FAIL_MELODY,
                LEVEL_COMPL,
                EVIL_LAUGH,
                JELLY_UP,
                JELLY_UP_GRASS,
                JELLY_THREE,
                JELLY_READY,
                JELLY_MANY,
                JELLY_LOST,
                WRONG,
                BOMB_READY,
                BOMB_DEFAULT,
                BOMB_1,
                BALL,
                FROG,
                EGG_READY,
                LOTOS_READY,
                LOTOS_USE,
                GRID_TO_NEXT_ROW,
                POINTS_FOR_NESTLING,
                FILLING_ROCKET,
                BIRD_FREE,
                BIRD_FREE_1,
                BIRD_FREE_END,
                BIRD_LOST,
                READY_BALLS,
                READY_BRUSH,
                READY_KEY,
                READY_MARSHMELOW,
                READY_RAINBOW,
                READY_SPOON,
                READY_TIME,
                CLOUD_READY,
                CLOUD_READY_1,
                CLOUD_READY_2,
                USE_BALLS,
                USE_BRUSH,
                USE_KEY,
                USE_MARSHMELOW,
                USE_RAINBOW,
                USE_SPOON,
                USE_TIME,
                CLOUD_USE,
                PICK,
                OTLICNO,
                SUPER,
                KRUTO,
                PREVOSHODNO,
                PREVOSHODNO2,
                PORAZITELNO,
                IZUMITILNO,
                VPECETLAUSHE,
                POTRESAYHE,
                NEVEROITNO,
                ZAMECHATELNO,
                PRECRASTNO,
                NESROVNENNO,
                IZABRETATELNO,
                VELECOLEPNO,
                MUDRO,
                RAZUMNO,
                YDIVITELNO,
                SPIN,
                SECTOR,
                PRIZE,
                BIG_PRIZE};
    }
};

}  // namespace nestora
