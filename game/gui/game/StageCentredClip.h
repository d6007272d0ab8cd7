#pragma once
// A one-shot layout clip of a block played from frame 1 at the stage centre.

#include <string>

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// A destroy clip played once from frame 1 with its parts' layer at the stage centre; it
/// frees itself when taken off the display list. The layout is looked up exactly.
class StageCentredClip : public ElementIngame {
public:
    explicit StageCentredClip(const std::string& key);
};

/// The destroy clip of a coloured block hit by the ball booster ("BUBBLE_<C>_DESTROY"); also
/// the bursting balloons of the booster's effect.
class BubbleDestroy : public StageCentredClip {
public:
    explicit BubbleDestroy(const std::string& color);
};

/// A stone's destroy clip as a layout ("BLOCK_<C>_DESTROY").
class BlockDestroy : public StageCentredClip {
public:
    explicit BlockDestroy(const std::string& color);
};

}  // namespace nestora
