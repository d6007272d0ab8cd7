#pragma once
// One day of the daily bonus.

#include <cstdint>

namespace nestora {

/// The eggs and the two bonus ids of one day of the daily bonus; all 0 when made.
class DailyBonusObject {
public:
    int32_t money = 0;
    int32_t bonusId = 0;
    int32_t bonusId2 = 0;
};

}  // namespace nestora
