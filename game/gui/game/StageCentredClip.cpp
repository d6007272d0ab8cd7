#include "game/gui/game/StageCentredClip.h"

#include "game/gui/game/JsonAnimatedBlock.h"
#include "game/utils/TextCase.h"

namespace nestora {

StageCentredClip::StageCentredClip(const std::string& key)
    : ElementIngame(key, exactLayout(key), true, true) {}

BubbleDestroy::BubbleDestroy(const std::string& color)
    : StageCentredClip("BUBBLE_" + upperCase(color) + "_DESTROY") {}

BlockDestroy::BlockDestroy(const std::string& color)
    : StageCentredClip("BLOCK_" + upperCase(color) + "_DESTROY") {}

}  // namespace nestora
