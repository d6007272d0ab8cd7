#pragma once
// Stands where the shop's element will be until it is built.

#include <cstdint>

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of the shop's element for "DAILY_BONUS_CLIP": an empty container that keeps what the
/// element factory gives it. The owner's class replaces this file.
class DailyBonusClip : public PendingElement {
public:
    explicit DailyBonusClip(int32_t day) : PendingElement("DailyBonusClip"), day(day) {}

    /// The day it shows.
    int32_t day;
};

}  // namespace nestora
