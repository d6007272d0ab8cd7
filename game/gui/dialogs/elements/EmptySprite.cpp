/*
 * Builds one filled quad as its child and shifts it by half a side: 70 gives -35, -35.
 */
#include "game/gui/dialogs/elements/EmptySprite.h"

#include "game/mobile/Config.h"
#include "vexel/display/ColorQuad.h"

namespace nestora {

EmptySprite::EmptySprite() {
    const double side = Config::CELL_SIZE;
    auto square = std::make_shared<vexel::ColorQuad>(side, side, COLOR);
    square->setPosition(-side / 2, -side / 2);
    addChild(square);
}

}  // namespace nestora
