#pragma once
// One day card of the daily bonus.

#include <cstdint>

#include "game/gui/dialogs/BaseVexelElement.h"
#include "game/gui/dialogs/DailyBonusObject.h"

namespace nestora {

/// "DAILY_BONUS_CLIP__n": the card of day n, showing its frame "DAY" + n: the green highlight
/// and "TEXT_DAY2" on today's card, the tick on past days, "TEXT_XNUM" on today and the days to
/// come. Its look is decided once, when it is created. Created offline on today's day it credits
/// the day's reward (eggs and one of each booster), every time a card is created.
class DailyBonusClip : public BaseVexelElement {
public:
    explicit DailyBonusClip(int32_t day);

    /// The day it shows.
    int32_t day;
    /// The day's reward.
    DailyBonusObject record;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;

private:
    void creditOffline();
    int32_t today_;
};

}  // namespace nestora
