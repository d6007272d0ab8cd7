/*
 * Places a head layout from the unscaled stage size and starts it showing.
 */
#include "game/gui/game/VaranHead.h"

#include "game/gui/dialogs/GuiPosition.h"
#include "game/mobile/Config.h"

namespace nestora {

VaranHead::VaranHead()
    : BaseVexelDialog("VARAN_HEAD", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT, true) {
    // At least 1, so the divisions below cannot fail.
    const int32_t s = std::max(1, Config::scaleFactor);
    const int32_t w = static_cast<int32_t>(Config::stageWidth / s),
                  h = static_cast<int32_t>(Config::stageHeight / s);
    // An unscaled stage of 800 x 600 gives (-350, -300).
    if (dialog_) dialog_->setPosition(-(w >> 1) + 50, -(h >> 1));
    setX(-((Config::DEFAULT_W_SIZE - w) >> 1));
    show();
}

}  // namespace nestora
