/*
 * Builds the badge of the player's last level by filtering a single layout that names parts for
 * four candy colours. The constructor works out the level text and the colour key before it calls
 * show, because the part callbacks read both. Without a player or a known level type no colour is
 * set, and then none of the coloured candies or bases is built.
 */
#include "game/gui/map/elements/RoadPoint2.h"

#include <algorithm>

#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"

namespace nestora {

namespace {

const std::string kCandies[] = {"GREEN_CANDY", "PINK_CANDY", "BLUE_CANDY", "YELLOW_CANDY"};

}  // namespace

RoadPoint2::RoadPoint2()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    if (Config::iam) {
        User& user = *Config::iam;
        levelText = std::to_string(user.lastLvl());
        if (auto type = Userlevels::getLevelColor(user.lastLocaton(), user.lastLevl())) {
            std::string colour = *type;
            // The cast to unsigned char keeps toupper defined for negative chars; a type "green"
            // would end up as "GREEN_CANDY".
            std::transform(colour.begin(), colour.end(), colour.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            activeColor = colour + "_CANDY";
        }
    }
    setTouchable(false);
    show();
}

bool RoadPoint2::elementIsEnabledToAdd(const std::string& partName) {
    // With "PINK_CANDY" active, "BASE_PINK_CANDY" is built and "BASE_BLUE_CANDY" is not; names
    // outside these pairs fall through to true.
    for (const auto& candy : kCandies) {
        if (partName == candy) return activeColor && partName == *activeColor;
        if (partName == "BASE_" + candy) return activeColor && partName == "BASE_" + *activeColor;
    }
    return true;
}

void RoadPoint2::onNewElementAdded(const std::string& partName) {
    if (partName == "TEXT_CANDY_LEVEL")
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", levelText,
                                   TextDialogCreater::SET_THIS);
}

}  // namespace nestora
