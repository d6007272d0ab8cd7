/*
 * Decides whether a level and step have a tutorial by joining their digits into one number and
 * looking for it among the tutorial ids. One table ties each id's name to its static variable and
 * built-in value, so lookup by name, reset and the id check all walk the same rows. byName hands
 * out the live variable, while hasTutorial searches a copy filled on its first call, so an id has
 * to be moved before that call to count there.
 */
#include "game/gui/tutorial/TutorialStep.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// One table row. builtIn repeats the initialiser in the header, so the two must change together or
// a reset would bring back a different id.
struct Variable {
    const char* name;
    int32_t* value;
    int32_t builtIn;
};

// The array size must match the number of rows: with a larger size the extra rows would hold null
// pointers, which byName and resetForTests would then use.
const std::array<Variable, 40>& variables() {
    static const std::array<Variable, 40> table = {{
        {"FIRST_LOAD", &TutorialStep::FIRST_LOAD, 1},
        {"TUTOR_FIRST_PLAY", &TutorialStep::TUTOR_FIRST_PLAY, 12},
        {"TUTOR_PETOMNIC_1", &TutorialStep::TUTOR_PETOMNIC_1, 13},
        {"TUTOR_PETOMNIC_2", &TutorialStep::TUTOR_PETOMNIC_2, 14},
        {"TUTOR_PETOMNIC_3", &TutorialStep::TUTOR_PETOMNIC_3, 15},
        {"TUTOR_GREEN_ROADPOINT", &TutorialStep::TUTOR_GREEN_ROADPOINT, 21},
        {"TUTOR_TRYCLICK", &TutorialStep::TUTOR_TRYCLICK, 22},
        {"TUTOR_PINK_ROADPOINT", &TutorialStep::TUTOR_PINK_ROADPOINT, 31},
        {"TUTOR_SAVE_PETS", &TutorialStep::TUTOR_SAVE_PETS, 32},
        {"TUTOR_USE_CLOAD_2", &TutorialStep::TUTOR_USE_CLOAD_2, 33},
        {"TUTOR_BLOCK_X2", &TutorialStep::TUTOR_BLOCK_X2, 42},
        {"TUTOR_USE_CLOAD_3", &TutorialStep::TUTOR_USE_CLOAD_3, 43},
        {"TUTOR_USE_CLOAD", &TutorialStep::TUTOR_USE_CLOAD, 52},
        {"TUTOR_BLUE_ROADPOINT", &TutorialStep::TUTOR_BLUE_ROADPOINT, 81},
        {"TUTOR_BLUE_LEVEL", &TutorialStep::TUTOR_BLUE_LEVEL, 82},
        {"TUTOR_BOOSTER_LOJKA", &TutorialStep::TUTOR_BOOSTER_LOJKA, 92},
        {"TUTOR_BLOCK_BOMB", &TutorialStep::TUTOR_BLOCK_BOMB, 122},
        {"TUTOR_BLOCK_BALL", &TutorialStep::TUTOR_BLOCK_BALL, 142},
        {"TUTOR_BLOCK_GRID", &TutorialStep::TUTOR_BLOCK_GRID, 162},
        {"TUTOR_BOOSTER_BALL", &TutorialStep::TUTOR_BOOSTER_BALL, 192},
        {"TUTOR_BOOSTER_NIPPERS", &TutorialStep::TUTOR_BOOSTER_NIPPERS, 222},
        {"TUTOR_BLOCK_EGG", &TutorialStep::TUTOR_BLOCK_EGG, 242},
        {"TUTOR_BOOSTER_CLOAD", &TutorialStep::TUTOR_BOOSTER_CLOAD, 272},
        {"TUTOR_OPEN_LOCATION", &TutorialStep::TUTOR_OPEN_LOCATION, 305},
        {"TUTOR_FRIEND_INVITE", &TutorialStep::TUTOR_FRIEND_INVITE, 306},
        {"TUTOR_BLOCK_KEY", &TutorialStep::TUTOR_BLOCK_KEY, 312},
        {"TUTOR_BOOSTER_KEY", &TutorialStep::TUTOR_BOOSTER_KEY, 362},
        {"TUTOR_YELLOW_ROADPOINT", &TutorialStep::TUTOR_YELLOW_ROADPOINT, 391},
        {"TUTOR_YELLOW_LEVEL", &TutorialStep::TUTOR_YELLOW_LEVEL, 392},
        {"TUTOR_BLOCK_SPRING", &TutorialStep::TUTOR_BLOCK_SPRING, 402},
        {"TUTOR_BLOCK_JABA", &TutorialStep::TUTOR_BLOCK_JABA, 432},
        {"TUTOR_BOOSTER_SPRING", &TutorialStep::TUTOR_BOOSTER_SPRING, 482},
        {"TUTOR_BOOSTER_TIMEBACK", &TutorialStep::TUTOR_BOOSTER_TIMEBACK, 532},
        {"TUTOR_BLOCK_LOTUS", &TutorialStep::TUTOR_BLOCK_LOTUS, 582},
        {"TUTOR_BOOSTER_RAINBOW", &TutorialStep::TUTOR_BOOSTER_RAINBOW, 632},
        {"TUTOR_BLOCK_VSPRING", &TutorialStep::TUTOR_BLOCK_VSPRING, 762},
        {"TUTOR_BLOCK_MULTIBLOCK", &TutorialStep::TUTOR_BLOCK_MULTIBLOCK, 912},
        {"TUTOR_BLOCK_X2GRID", &TutorialStep::TUTOR_BLOCK_X2GRID, 1212},
        {"TUTOR_BLOCK_MOULD", &TutorialStep::TUTOR_BLOCK_MOULD, 1512},
        {"TUTOR_BLOCK_SIROP", &TutorialStep::TUTOR_BLOCK_SIROP, 1662},
    }};
    return table;
}

}  // namespace

int32_t* TutorialStep::byName(const std::string& name) {
    for (const auto& v : variables())
        if (name == v.name) return v.value;
    // Names must match exactly, case included, so callers have to expect null before writing
    // through the result.
    return nullptr;
}

void TutorialStep::resetForTests() {
    for (const auto& v : variables()) *v.value = v.builtIn;
    // Without dropping the copy, the next hasTutorial would still answer with ids moved by an
    // earlier test.
    snapshot().reset();
}

// An empty optional means that the copy has not been taken yet.
std::optional<std::vector<int32_t>>& TutorialStep::snapshot() {
    static std::optional<std::vector<int32_t>> values;
    return values;
}

bool TutorialStep::hasTutorial(int32_t level, int32_t step) {
    auto& values = snapshot();
    if (!values) {
        // Later changes of the variables do not count here; the script reads them live.
        values.emplace();
        for (const auto& v : variables()) values->push_back(*v.value);
    }
    // Level 12 and step 2 give "122", the built-in TUTOR_BLOCK_BOMB. The boundary between the
    // parts is lost, so level 1 with step 22 gives the same number.
    const std::string digits = std::to_string(level) + std::to_string(step);
    long long number = 0;
    try {
        // Two large parts can exceed long long: 2147483647 twice makes 20 digits, and stoll
        // throws.
        number = std::stoll(digits);
    } catch (const std::exception&) {
        return false;  // a string no id can equal (out of range)
    }
    // The comparison is done in long long, so a number above the int32_t range is not cut down to
    // match an id.
    return std::any_of(values->begin(), values->end(), [number](int32_t v) { return v == number; });
}

namespace {
const vexel::TestReset resetsTutorialStep{vexel::ResetStage::Services, &TutorialStep::resetForTests};
}  // namespace

}  // namespace nestora
