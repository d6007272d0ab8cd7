/*
 * Caps an inner container's scale at window size divided by layout size, one axis per entry point,
 * through one shared helper.
 */
#include "game/gui/dialogs/LandscapeFit.h"

#include "game/mobile/Config.h"
#include "vexel/display/DisplayNode.h"

namespace nestora {

namespace {

void fitLandscape(vexel::DisplayNode& inner, double windowUnits, double layoutUnits) {
    if (Config::isPortrait || Config::isSocialGUI || layoutUnits <= 0) return;
    const double fit = windowUnits / layoutUnits;
    // A 750-unit window and a 1000-unit layout give 0.75: a scale of 0.9 drops to it, 0.6 stays.
    if (inner.scaleX() > fit) inner.setScale(fit);
}

}  // namespace

void fitLandscapeHeight(vexel::DisplayNode& inner, double layoutHeight) {
    fitLandscape(inner, Config::stageHeight, layoutHeight);
}

void fitLandscapeWidth(vexel::DisplayNode& inner, double layoutWidth) {
    fitLandscape(inner, Config::stageWidth, layoutWidth);
}

}  // namespace nestora
