#include "game/gui/dialogs/LandscapeFit.h"

#include "game/mobile/Config.h"
#include "vexel/display/DisplayNode.h"

namespace nestora {

void fitLandscapeHeight(vexel::DisplayNode& inner, double layoutHeight) {
    if (Config::isPortrait || Config::isSocialGUI || layoutHeight <= 0) return;
    const double fit = Config::stageHeight / layoutHeight;
    if (inner.scaleX() > fit) inner.setScale(fit);
}

}  // namespace nestora
