#pragma once
// The road picture of one location.

#include <string>

#include "game/gui/game/BaseVexelStaticElement.h"

namespace nestora {

/// The flattened road of a location: frame 1 of the layout named like its part ("LEV", the
/// location number, "_ROAD"), built at once and drawn as one batch.
class LevelRoad : public BaseVexelStaticElement {
public:
    explicit LevelRoad(const std::string& layoutKey);

    /// Its layout key, the road layout of one location.
    std::string layoutKey;
};

}  // namespace nestora
