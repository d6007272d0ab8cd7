#pragma once
// The wall of trees that closes the way to the next location.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

class RoadBlock;

/// The wall of the layout "WALL_OF_TREES": closed on frame 1; `playAnimAndRemove` plays the
/// opening to the last frame, then sends "finishAnimation" on itself and
/// "wallOfTreesAnimCompleted" on the bus. Its tile moves it in and out of the display list, so
/// leaving the stage does not destroy it; `destroyWithPlate` does, with its road-block plate.
class MapWallOfTrees : public BaseVexelDialog {
public:
    static inline const std::string KEY = "WALL_OF_TREES";

    MapWallOfTrees();

    void playAnimAndRemove();
    /// Destroys the wall and the plate inside it.
    void destroyWithPlate();
    void onNewElementAdded(const std::string& partName) override;
    RoadBlock* roadBlock() const { return _roadBlock.get(); }

private:
    std::shared_ptr<RoadBlock> _roadBlock;
};

}  // namespace nestora
