#pragma once
// The dark cube a cloud strike lays over a struck block.

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The dark cube ("BLOCK_CUBE_GREY_DARK", oriented): loops for good, except inside the cloud,
/// which sets `dontRewind` so it stops after its last frame.
class BlockCubeGreyDark : public ElementIngame {
public:
    BlockCubeGreyDark() : ElementIngame("BLOCK_CUBE_GREY_DARK", nullptr, true, true) {
        setName("BlockCubeGreyDark");
    }
};

}  // namespace nestora
