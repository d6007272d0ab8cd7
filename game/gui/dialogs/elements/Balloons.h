#pragma once
// The sale balloons of a discounted booster pack.

#include <cstdint>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BALOONS1", looping up to "finish": the sale figure in "TEXT_SKIDKA_VOLUME" with the red
/// ribbon and balloons for offer 3, the green ones for the others. `setData` comes before the
/// first frame is built.
class Balloons : public BaseVexelDialog {
public:
    Balloons();
    void setData(int32_t saleFigure, int32_t offer);

    std::string sale;
    int32_t nomber = 0;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
};

}  // namespace nestora
