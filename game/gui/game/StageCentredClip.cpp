/*
 * Builds one-shot clips whose layout key is made from a colour in upper case: "red" becomes
 * "BUBBLE_RED_DESTROY" for the bubble and "BLOCK_RED_DESTROY" for the stone.
 */
#include "game/gui/game/StageCentredClip.h"

#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/game/JsonAnimatedBlock.h"
#include "game/utils/GameUtils.h"

namespace nestora {

StageCentredClip::StageCentredClip(const std::string& key)
    : ElementIngame(key, exactLayout(key), true, true) {}

BubbleDestroy::BubbleDestroy(const std::string& color)
    : StageCentredClip("BUBBLE_" + GameUtils::upperCase(color) + "_DESTROY") {}

BlockDestroy::BlockDestroy(const std::string& color)
    : StageCentredClip("BLOCK_" + GameUtils::upperCase(color) + "_DESTROY") {}

}  // namespace nestora
