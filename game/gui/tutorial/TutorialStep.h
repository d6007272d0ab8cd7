#pragma once
// Which tutorial steps exist.

#include <cstdint>
#include <set>
#include <string>

namespace nestora {

/// The tutorial's step table. A step (level, step) exists when its id, the level's digits
/// followed by the step's digits, is in the table. Placeholder: the table comes with the
/// tutorial, and stays empty until then.
class TutorialStep final {
public:
    TutorialStep() = delete;
    static constexpr int32_t FIRST_LOAD = 1;
    static inline std::set<int64_t> ids;

    static bool hasTutorial(int32_t level, int32_t step) {
        return ids.count(std::stoll(std::to_string(level) + std::to_string(step))) != 0;
    }
    static void resetForTests() { ids.clear(); }
};

}  // namespace nestora
