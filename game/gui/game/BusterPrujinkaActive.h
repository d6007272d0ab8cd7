#pragma once
// The spring block's destroy clip.

#include <string>

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The spring block's destroy clip ("BUSTER_PRUJINKA_ACTIVE" or the vertical one, with the
/// orientation suffix) from frame 1, with the marshmallow of its colour only. Its parts'
/// layer sits at half a cell and half a block picture (35, 38), parts leaving the frames
/// are dropped, and it frees itself when taken off the display list.
class BusterPrujinkaActive : public BaseVexelGameElement {
public:
    static constexpr double LAYER_X = 35;
    static constexpr double LAYER_Y = 38;

    BusterPrujinkaActive(const std::string& color, int orientation);
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void tick() override;

private:
    std::string color_;
};

}  // namespace nestora
