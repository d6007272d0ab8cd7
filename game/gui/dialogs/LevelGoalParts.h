#pragma once
// The goal rows that the level start, won and failed dialogs show for a level.

#include <cstdint>
#include <string>

#include "game/gui/dialogs/BaseConstructor.h"

namespace nestora {

class LevelInfo;

/// Fills the goal parts of a result or start dialog from a level's rule object: the goal text
/// by the level's kind, the points goal, the goal icons and the green or red marks.
class LevelGoalParts final {
public:
    LevelGoalParts() = delete;

    /// A star threshold of the level (index 0 the three-star one); 0 when the level lacks it.
    static int32_t starPoint(const LevelInfo& info, int32_t index);
    /// Whether the level's goal of its kind was met (false for levels without one).
    static bool goalMet(const LevelInfo& info);
    /// The first goal text ("TEXT_TARGET__1"): eggs ("TEXT_SAVE_PETS_7", "_ONE" for one egg)
    /// or percent ("TEXT_SAVE_PETS_8"); other levels keep the part's own text.
    static void fillGoalText(BaseConstructor& dialog, const std::string& partName, const LevelInfo& info);
    /// The points goal ("TEXT_SAVE_PETS_6") with the points in groups of three digits.
    static void fillPointsText(BaseConstructor& dialog, const std::string& partName, int32_t points);
    /// The goal icon clip: frame 0 for a percent goal, 1 for an egg goal; `otherFrame` for other
    /// levels (negative: the layout's frame stays).
    static void showGoalIcon(BaseConstructor& dialog, const std::string& partName, const LevelInfo& info,
                             int otherFrame = -1);
    /// The points icon clip shows frame 2 when it has that many.
    static void showPointsIcon(BaseConstructor& dialog, const std::string& partName);
    /// Replaces the content of a mark part by the element of another mark key.
    static void replaceMark(BaseConstructor& dialog, const std::string& partName, const std::string& markKey);
};

}  // namespace nestora
