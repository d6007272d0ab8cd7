#pragma once
// The level badge of the level last opened, as dialogs show it.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The layout "ROAD_POINT2": only the candy and base of the last opened level's colour (no
/// golden extras), every other part always, the level's global number in "TEXT_CANDY_LEVEL";
/// played once to the end, untouchable.
class RoadPoint2 : public BaseVexelDialog {
public:
    static inline const std::string KEY = "ROAD_POINT2";
    RoadPoint2();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;

private:
    std::string levelText;
    /// The colour key ("GREEN_CANDY" ...), none without a known type.
    std::optional<std::string> activeColor;
};

}  // namespace nestora
