/*
 * Passes each hover change straight to the native stage and keeps no state, so the later of two
 * calls wins.
 */
#include "game/gui/vexel/VexelMouseCursor.h"

#include "game/mobile/Config.h"
#include "vexel/native/NativeStage.h"

namespace nestora {

void VexelMouseCursor::mouseHover() {
    if (Config::stage) Config::stage->setPointerShape(vexel::PointerShape::Hand);
}

void VexelMouseCursor::mouseOver() {
    if (Config::stage) Config::stage->setPointerShape(vexel::PointerShape::Arrow);
}

}  // namespace nestora
